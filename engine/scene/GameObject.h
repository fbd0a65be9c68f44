#pragma once
// An object of the running scene: name, tag, layer, active flag, transform and components.
// Owned by its World (or, while a scene or template is being built, by the builder).
// Refer to it through WeakRef<GameObject>; destruction is deferred (World::Destroy).

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class TypeInfo;
class World;
struct PooledTemplate;

class GameObject final : public Object {
public:
    GameObject(engine::World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Active with all its parents, and part of the world (not still being built).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnCreate/OnEnable or OnDisable of everything that becomes live or stops being so,
    /// at once, parents before children.
    void SetActive(bool active);

    Transform& Xform() { return transform_; }
    const Transform& Xform() const { return transform_; }
    engine::World& World() const { return world_; }

    /// Survives scene loads (roots only; a child is kept with its root).
    bool IsPersistent() const { return persistent_; }
    /// Destroy has been asked for and not yet flushed.
    bool IsDestroyRequested() const { return destroyRequested_; }
    /// Slash-separated names from the root ("Level1/Bottles/B3").
    std::string Path() const;
    /// Writes Path() into `out`, reusing its storage (no allocation once it is long enough).
    void WritePath(std::string& out) const;

    /// Adds a component; on a live object its OnCreate and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), HookMaskOf<T>(), std::type_index(typeid(T)));
        return ref;
    }
    /// Adds a component made by a registered type's factory (scene loading).
    Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo& type);

    /// The first component that is a T (or derives from it); null when none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyed_) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyed_) {
                out.push_back(found);
            }
        }
    }
    /// Depth-first from this object; objects that are not active in the hierarchy are
    /// skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            o.GetComponents(out);
            return true;
        });
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    friend class TemplatePool;

    void Attach(std::unique_ptr<Component> component, uint32_t hookMask, std::type_index type);
    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void Attach(std::unique_ptr<Component> component, uint32_t hookMask, const TypeInfo* type);

    /// Calls visit(object) depth-first while it returns true.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const Transform* child : transform_.Children()) {
            if (!child->Owner().VisitSubtree(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    engine::World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;  // registered with the world; false while being built
    bool persistent_ = false;
    bool destroyRequested_ = false;
    PooledTemplate* pooledAs_ = nullptr;  // root of a copy its pool may take back
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
