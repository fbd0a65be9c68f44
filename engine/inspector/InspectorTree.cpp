/*
 * Flattens the world's roots into rows in two passes, first those that are not persistent, then
 * the persistent ones, each pass behind a title row. A parent is pushed before its children, so
 * depth and order together give the nesting back.
 */
#include "engine/inspector/InspectorTree.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

void InspectorTree::Rebuild(World& world) {
    rows_.clear();
    const std::string& scene = world.Scenes().ActiveSceneName();
    AddGroup(scene.empty() ? std::string("Scene") : "Scene " + scene, world, false);
    AddGroup("Persistent", world, true);
}

void InspectorTree::AddGroup(std::string title, World& world, bool persistent) {
    const size_t groupIndex = rows_.size();
    Row& group = rows_.emplace_back();
    group.label = std::move(title);
    for (GameObject* root : world.Roots()) {
        if (root->IsPersistent() == persistent && !root->IsDestroyRequested()) {
            AddSubtree(*root, 1);
        }
    }
    // Indexed again because the pushes above may have reallocated rows_ and left the group
    // reference dangling.
    rows_[groupIndex].hasChildren = rows_.size() > groupIndex + 1;
}

void InspectorTree::AddSubtree(GameObject& object, int depth) {
    Row& row = rows_.emplace_back();
    row.depth = depth;
    row.label = object.Name();
    row.object.Reset(&object);
    row.activeSelf = object.ActiveSelf();
    row.activeInHierarchy = object.ActiveInHierarchy();
    // Every use of row comes before the recursion, whose pushes can invalidate it.
    row.hasChildren = object.Xform().ChildCount() > 0;
    for (const Transform* child : object.Xform().Children()) {
        AddSubtree(child->Owner(), depth + 1);
    }
}

}  // namespace engine
