#pragma once
// The reflected fields of one component as the inspector lists them: name, kind and the
// value as text, base type's fields first; owned by the Inspector, refilled each frame the
// component is shown.

#include <string>
#include <vector>

#include "engine/scene/FieldInfo.h"

namespace engine {

class Component;

class ComponentFields {
public:
    struct Row {
        std::string name;
        FieldKind kind = FieldKind::Int;
        bool isList = false;
        std::string text;         ///< the value as the inspector shows it
        void* address = nullptr;  ///< the field inside the component (for editing)

        /// A plain value the inspector can edit in place: bool, int, float, string, vectors
        /// and colours, not lists.
        bool IsEditable() const;
    };

    /// Reads the fields of c's registered type and its bases; none for an unregistered one.
    void Read(Component& c);
    const std::vector<Row>& Rows() const { return rows_; }

    /// One field's value as text: numbers as written in scene data, strings quoted,
    /// vectors "(x, y, z)", rotations as Euler degrees, references as object paths or
    /// "none", lists "[a, b]".
    static std::string ValueText(const FieldInfo& field, Component& c);

private:
    std::vector<Row> rows_;
};

}  // namespace engine
