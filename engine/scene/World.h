#pragma once
// The running game world: owns every GameObject (the loaded scene and the persistent
// objects), the phase lists of the frame loop, time, the routine scheduler, the main-thread
// queue, resources, scene loading and the engine subsystems. One per process in the game;
// tests make one per test. Main thread only, except MainThread().Post.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/loop/Subsystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Message.h"
#include "engine/scene/Resources.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplatePool.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Value.h"
#include "engine/time/FrameTimings.h"
#include "engine/time/Time.h"

namespace engine {

struct WorldDesc {
    std::filesystem::path assetsDir;  ///< holds scenes/, templates/ and the other content folders
    uint64_t seed = 1;                ///< the one random generator's seed
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class World {
public:
    World(const TypeRegistry& types, const WorldDesc& desc);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    /// A new root (or child of parent) object; live at once when active and the parent is live.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Copies a template in at a world position and rotation (under parent when given). Its
    /// OnCreate/OnEnable have run when this returns. Null, with an error logged, when the
    /// template cannot be loaded.
    GameObject* Instantiate(std::string_view templateName, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& ref, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    /// Copies of the templates pooled for reuse (opt-in per template: Pools().Enable).
    TemplatePool& Pools() { return pools_; }
    /// Destroys the object and its children after delaySeconds of game time, at the end of
    /// the frame in which the delay has passed. A pooled copy's root is taken back by its
    /// pool instead (see TemplatePool).
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- queries (objects active in the hierarchy, components live) ----
    template <class T>
    T* FindFirstActive() const {
        for (const auto& object : objects_) {
            if (!object->ActiveInHierarchy()) {
                continue;
            }
            for (const auto& c : object->Components()) {
                if (auto* found = dynamic_cast<T*>(c.get()); found && c->IsLive()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// An active object by its path from the root ("HUD/Coins").
    GameObject* Find(std::string_view path) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // ---- messages ----
    /// Runs operation `message` on every component of the target that has one. With
    /// RequireReceiver, an active target without such an operation is logged as an error
    /// naming the object and the message. Returns whether some component received it.
    /// The form scene data uses (UI bindings, animation events): a name and an argument
    /// checked when the call is made. C++ code sends a declared Message instead.
    bool SendMessage(GameObject& target, std::string_view message, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// A declared message with its argument: an argument of another type does not compile.
    template <class Arg, class Given>
    requires std::same_as<std::remove_cvref_t<Given>, Arg>
    bool SendMessage(GameObject& target, const Message<Arg>& message, Given&& arg,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        return SendMessage(target, message.name, Value(std::forward<Given>(arg)), options);
    }
    /// A declared message that carries nothing.
    bool SendMessage(GameObject& target, const Message<>& message,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        return SendMessage(target, message.name, Value{}, options);
    }

    // ---- contacts (called by the physics subsystem after a step) ----
    void SendCollisionEnter(GameObject& target, const Contact& contact);
    void SendCollisionExit(GameObject& target, const Contact& contact);
    void SendTriggerEnter(GameObject& target, const Contact& contact);
    void SendTriggerExit(GameObject& target, const Contact& contact);

    // ---- application ----
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    /// The one place the platform reports the application going to the background (true: a
    /// minimised window, a hidden web page, a phone's home button) or coming back (false).
    /// On a change, OnApplicationPause on every subsystem, then on every live component;
    /// a repeat of the current state does nothing. While in the background the frame loop
    /// holds the clock (see FrameLoop).
    void NotifyApplicationPause(bool paused);
    bool IsInBackground() const { return inBackground_; }
    /// How many times the application went to the background: a frontend whose frames stop
    /// meanwhile (a hidden page) still shows the frame loop that it was away.
    uint64_t BackgroundVisits() const { return backgroundVisits_; }

    // ---- services ----
    engine::Time& Time() { return time_; }
    const engine::Time& Time() const { return time_; }
    /// How long the stretches of the last frame took; filled in by the frame loop.
    engine::FrameTimings& FrameTimings() { return frameTimings_; }
    const engine::FrameTimings& FrameTimings() const { return frameTimings_; }
    Random& Rng() { return random_; }
    MainThreadQueue& MainThread() { return mainThread_; }
    const TypeRegistry& Types() const { return types_; }
    engine::Resources& Resources() { return resources_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Scheduler() { return scheduler_; }

    /// Engine services by type (the settings store, the physics world, input...), not owned;
    /// null when this world has none. Use it for what a world may lack: the screen and the
    /// ad networks exist only in some frontends, and tests build worlds without audio or UI.
    template <class S>
    S* Service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }
    /// A service every world of the game has (input and controls from the InputSystem, the
    /// physics world): aborts, naming the type, when it is missing, so callers skip the check.
    template <class S>
    S& Require() const {
        S* service = Service<S>();
        SHATTER_ASSERT(service != nullptr, __PRETTY_FUNCTION__);
        return *service;
    }
    template <class S>
    void SetService(S* service) {
        services_[std::type_index(typeid(S))] = service;
    }

    /// Adds a subsystem driven by the frame loop; returns it.
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    const std::vector<std::unique_ptr<Subsystem>>& Systems() const { return systems_; }

    // ---- phases, driven by the FrameLoop ----
    void RunStarts();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void RunLateFrameHooks();
    /// Deferred destroys that are due, then a requested scene load.
    void FlushEndOfFrame();
    /// OnApplicationQuit on every live component.
    void RunQuitHooks();
    /// Destroys every object, persistent ones too (end of the run).
    void DestroyAll();
    size_t PendingStartCount() const { return pendingStarts_.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class TemplatePool;

    struct DestroyRequest {
        WeakRef<GameObject> object;
        double due;
    };

    // Liveness: recomputes ActiveInHierarchy below `object` and runs the hooks of what changed.
    void RefreshLiveness(GameObject& object);
    void BecomeLive(Component& c);
    void StopBeingLive(Component& c, bool objectDeactivated);
    void OnComponentAttached(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);

    /// Takes objects built by a SceneBuilder into the world (not yet live: see ActivateRoots).
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects,
               const std::vector<GameObject*>& roots, Transform* parent);
    /// Makes adopted roots live, in order: their OnCreate/OnEnable run now.
    void ActivateRoots(const std::vector<GameObject*>& roots);
    void DestroyNow(GameObject& object);
    void CollectGarbage();
    void UnloadSceneObjects();

    const TypeRegistry& types_;
    engine::Time time_;
    engine::FrameTimings frameTimings_;
    Random random_;
    MainThreadQueue mainThread_;
    RoutineScheduler scheduler_;
    engine::Resources resources_;
    SceneManager scenes_;
    TemplatePool pools_{*this};

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> physicsList_;
    std::vector<Component*> frameList_;
    std::vector<Component*> lateList_;
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<GameObject*> destroyScratch_;  // DestroyNow's subtree list, kept for reuse
    std::vector<Transform*> childScratch_;     // RefreshLiveness's copies of children lists
    bool objectsDestroyed_ = false;            // objects_ holds some out of the world
    bool listsDirty_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    uint64_t backgroundVisits_ = 0;

    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<Subsystem>> systems_;
};

}  // namespace engine
