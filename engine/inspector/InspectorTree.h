#pragma once
// The inspector's object tree as flat rows, depth-first: a group row for the active scene
// and one for the persistent objects, their roots and every child below. Rebuilt from the
// World each frame the inspector is shown; owned by the Inspector.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace engine {

class World;

class InspectorTree {
public:
    struct Row {
        int depth = 0;               ///< 0: a group; its roots are at 1
        std::string label;           ///< the object's name, or the group's title
        WeakRef<GameObject> object;  ///< empty for a group row
        bool activeSelf = true;      ///< groups: true
        bool activeInHierarchy = true;
        bool hasChildren = false;
    };

    /// Reads every object of the world, inactive ones included, keeping the rows' storage.
    void Rebuild(World& world);
    const std::vector<Row>& Rows() const { return rows_; }

private:
    void AddGroup(std::string title, World& world, bool persistent);
    void AddSubtree(GameObject& object, int depth);

    std::vector<Row> rows_;
};

}  // namespace engine
