#pragma once
// Base of every component: behaviour attached to a GameObject and called by the frame loop
// at fixed phases. A component overrides only the hooks it needs; the world calls each hook
// only on components whose type overrides it (see HookMask). Owned by its GameObject.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/scene/Contact.h"
#include "engine/scene/Message.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Value.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class World;

/// Which per-frame hooks a component type overrides; the world keeps a list per hook.
enum HookBits : uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookLateFrame = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // ---- phase hooks (called by the world; see engine/loop/FrameLoop.h for their order) ----
    /// Once, the first time the component's object becomes live (active with all parents).
    virtual void OnCreate() {}
    /// Each time the component becomes live (enabled, on a live object).
    virtual void OnEnable() {}
    /// Once, before the component's first frame and first physics step.
    virtual void OnStart() {}
    /// Every fixed step (0.02 s of game time), before the physics simulation.
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    /// Each time the component stops being live; also before OnDestroy.
    virtual void OnDisable() {}
    /// Once, when its object is destroyed (after OnDisable when it was live).
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// paused = true when the application goes to the background, false when it returns.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// A pooled copy of a template is handed out again (only types registered as Reusable):
    /// put back the state that neither the template's fields nor OnCreate/OnEnable/OnStart
    /// set again, so the component is as a fresh one. Runs before those hooks run again.
    virtual void OnReuse() {}

    // ---- owner and state ----
    GameObject& Owner() const { return *owner_; }
    Transform& Xform() const;
    engine::World& World() const;

    bool IsEnabled() const { return enabled_; }
    /// Enabling or disabling a component on a live object runs OnEnable / OnDisable at once.
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active with all its parents, and not destroyed.
    bool IsLive() const { return live_; }

    /// The registered type, or null for a type never registered (tests).
    const TypeInfo* Type() const { return type_; }
    std::string_view TypeName() const;

    /// The first component of type T on the owner (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;

    // ---- timed routines and delayed calls (they end with this component) ----
    /// Runs the routine at once up to its first wait; the world resumes it afterwards.
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();
    /// Calls this component's operation registered for `operation` after delaySeconds of game
    /// time (an error is logged, naming the object, when its type has none).
    void Invoke(const Message<>& operation, float delaySeconds);
    /// As Invoke, then again every repeatSeconds of game time.
    void InvokeRepeating(const Message<>& operation, float delaySeconds, float repeatSeconds);
    /// Cancels this component's pending delayed calls of `operation`.
    void CancelInvoke(const Message<>& operation);
    bool IsInvoking(const Message<>& operation) const;

    uint32_t HookMask() const { return hookMask_; }

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    friend class TemplatePool;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false;            // in the world's per-hook lists (from its first start on)
    bool destroyed_ = false;         // destroy flushed: no hook runs any more
};

/// The per-frame hooks T overrides, found at compile time: an inherited hook keeps the type
/// `void (Component::*)()`, an overriding one does not.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
        mask |= kHookPhysicsStep;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) {
        mask |= kHookFrame;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) {
        mask |= kHookLateFrame;
    }
    return mask;
}

}  // namespace engine
