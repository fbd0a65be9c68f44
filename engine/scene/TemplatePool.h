#pragma once
// Copies of templates kept for reuse, so a template instantiated again and again (a bullet,
// a casing, a coin, an effect) is not built from its document and freed each time.
//
// Opt-in per template (Enable, with a cap). The first copy of a pooled template is built as
// any other; just before it becomes live its rest state is recorded once: every object's
// name, tag, layer, active flag and local transform, and every component's enabled flag and
// field values (saved through the type registry, so restoring them is a plain assignment).
// When a copy's root is destroyed it is taken back instead, if it is still whole (the same
// objects under the same parents, the same components, none destroyed) and fewer than the
// cap wait: its objects stop being live (OnDisable, routines and delayed calls stopped; the
// physics, particle and sound components let go of their bodies, particles and voices
// there), it leaves the hierarchy, and every object and component takes a new generation,
// so a WeakRef to the old use reads null and a delayed Destroy of it does nothing. OnDestroy
// does not run: the components live on.
// Handed out again, a copy gets its rest state back, each component's OnReuse, then it is
// attached and posed as a fresh copy and becomes live: OnCreate, OnEnable and OnStart run
// again, as on a fresh copy. A copy that is not whole, one beyond the cap, and every copy at
// a scene unload or the world's end are destroyed as before.
// A template is pooled only when every component type on it is registered as Reusable and
// none has an object, component or binding reference field (those would point into the old
// use); otherwise one error names the template and the reason, and its copies are built
// fresh each time. Owned by the World; main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

/// One pooled template: its cap, its recorded rest state and the copies waiting.
struct PooledTemplate;

class TemplatePool {
public:
    explicit TemplatePool(World& world);
    ~TemplatePool();
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    /// Keeps up to `capacity` waiting copies of the template (0 stops pooling it).
    void Enable(std::string_view templateName, size_t capacity);
    /// Copies waiting to be handed out again.
    size_t IdleCount(std::string_view templateName) const;

    // ---- the World's side ----
    /// A waiting copy re-armed, attached and posed, not yet live; null when none waits (or the
    /// one waiting was changed on its way back: it is destroyed).
    GameObject* Take(std::string_view templateName, Vec3 position, Quat rotation,
                     Transform* parent);
    /// Records a freshly built copy (not yet live) of a pooled template; nothing otherwise.
    void Register(std::string_view templateName, GameObject& root);
    /// Takes back a destroyed copy's root; false when it must be destroyed as before.
    bool TakeBack(GameObject& object);
    /// While draining (a scene unload, the world's end) nothing is taken back; starting it
    /// destroys the waiting copies.
    void SetDraining(bool draining);

    /// What one object of a copy is at rest (defined where it is used).
    struct ObjectRest;

private:
    PooledTemplate* Find(std::string_view templateName);
    const PooledTemplate* Find(std::string_view templateName) const;
    /// Checks that every component of the copy can be reused and records the copy's rest
    /// state; false, with the reason logged, when some cannot.
    bool RecordRest(PooledTemplate& pool, const GameObject& root);
    bool IsWhole(const PooledTemplate& pool, const GameObject& root) const;
    /// Where object's parent stands in root's subtree, depth first.
    static int ParentIndex(const GameObject& root, const GameObject& object);
    void Rearm(const PooledTemplate& pool, GameObject& root);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    World& world_;
    std::unordered_map<std::string, std::unique_ptr<PooledTemplate>, NameHash, std::equal_to<>>
        pools_;
    bool draining_ = false;
};

}  // namespace engine
