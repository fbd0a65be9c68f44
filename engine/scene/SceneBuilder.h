#pragma once
// Builds the objects of a SceneDocument: creates objects and components, writes their
// fields, then resolves object references by path. Objects are not live while being built;
// the World adopts them when the builder is finished. Content errors are logged as one line
// each, naming file, object path and field, and the offending item falls back to its default.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneDocument;
class World;

class SceneBuilder {
public:
    SceneBuilder(World& world, const SceneDocument& document);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Builds up to maxObjects more top-level entries; returns true once all are built.
    bool Step(size_t maxObjects);
    /// 0..1, by top-level entries built.
    float Progress() const;
    /// Resolves references; call once after Step returned true.
    void Finish();

    /// Every object built, parents before children, and the roots.
    std::vector<std::unique_ptr<GameObject>> TakeObjects();
    const std::vector<GameObject*>& Roots() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
