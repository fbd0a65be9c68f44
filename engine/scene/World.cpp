#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

// Members are built in declaration order: time_ is ready before scheduler_ takes it, but scenes_
// receives a World whose object lists do not exist yet, so its constructor must not use them.
World::World(const TypeRegistry& types, const WorldDesc& desc)
    : types_(types),
      random_(desc.seed),
      scheduler_(time_),
      resources_(desc.assetsDir),
      scenes_(*this) {}

// Objects go first, so their OnDisable and OnDestroy hooks run while the scheduler and the
// subsystems still exist.
World::~World() {
    DestroyAll();
    scheduler_.Clear();
    systems_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    // Must be set before RefreshLiveness, which treats an object outside the world as not live.
    object.inWorld_ = true;
    objects_.push_back(std::move(owned));
    if (parent) {
        parent->AttachChild(object.Xform());
    } else {
        roots_.push_back(&object);
    }
    RefreshLiveness(object);
    return object;
}

GameObject* World::Instantiate(std::string_view templateName, Vec3 position, Quat rotation,
                               Transform* parent) {
    const SceneDocument* document = resources_.Template(templateName);
    if (!document) {
        Log::ErrorF("Instantiate: template \"{}\" could not be loaded", templateName);
        return nullptr;
    }
    if (GameObject* reused = pools_.Take(templateName, position, rotation, parent)) {
        RefreshLiveness(*reused);
        return reused;
    }
    SceneBuilder builder(*this, *document);
    while (!builder.Step(SIZE_MAX)) {
    }
    builder.Finish();
    if (builder.Roots().empty()) {
        return nullptr;
    }
    GameObject* root = builder.Roots().front();
    const std::vector<GameObject*> roots = builder.Roots();
    if (roots.size() == 1) {
        pools_.Register(templateName, *root);
    }
    Adopt(builder.TakeObjects(), roots, parent);
    // Posed before it becomes live, so its OnCreate/OnEnable see where it stands.
    root->Xform().SetPosition(position);
    root->Xform().SetRotation(rotation);
    ActivateRoots(roots);
    return root;
}

GameObject* World::Instantiate(const TemplateRef& ref, Vec3 position, Quat rotation,
                               Transform* parent) {
    if (!ref.IsSet()) {
        Log::Error("Instantiate: no template was named");
        return nullptr;
    }
    return Instantiate(ref.name, position, rotation, parent);
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects,
                  const std::vector<GameObject*>& roots, Transform* parent) {
    for (auto& object : objects) {
        object->inWorld_ = true;
        objects_.push_back(std::move(object));
    }
    for (GameObject* root : roots) {
        if (parent) {
            parent->AttachChild(root->Xform());
        } else {
            roots_.push_back(root);
        }
    }
}

void World::ActivateRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        RefreshLiveness(*root);
    }
}

void World::Destroy(GameObject& object, float delaySeconds) {
    destroyQueue_.push_back(
        {WeakRef<GameObject>(&object), time_.GameTime() + std::max(0.0f, delaySeconds)});
    if (delaySeconds <= 0.0f) {
        // Marked at once, so nothing in the subtree starts before the flush ends it.
        object.VisitSubtree(true, [](const GameObject& o) {
            const_cast<GameObject&>(o).destroyRequested_ = true;
            return true;
        });
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    // UnloadSceneObjects reads persistent_ on roots only. For a chain A/B/C, a call with C flags
    // A, and the whole tree is kept.
    while (root->Xform().Parent()) {
        root = &root->Xform().Parent()->Owner();
    }
    if (root != &object) {
        Log::WarningF("DontDestroyOnLoad: \"{}\" is not a root object; keeping its root \"{}\"",
                      object.Path(), root->Name());
    }
    root->persistent_ = true;
}

// ---------------------------------------------------------------- liveness

void World::RefreshLiveness(GameObject& object) {
    const Transform* parent = object.Xform().Parent();
    const bool parentLive = parent ? parent->Owner().activeInHierarchy_ : true;
    const bool live = object.inWorld_ && object.activeSelf_ && parentLive;
    if (live != object.activeInHierarchy_) {
        object.activeInHierarchy_ = live;
        // Components may be added from inside the hooks: walk by index.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (live) {
                BecomeLive(c);
            } else {
                StopBeingLive(c, true);
            }
            if (object.activeInHierarchy_ != live) {
                return;  // a hook flipped the object again; that call did the rest
            }
        }
    }
    // A hook may re-parent children: walk a copy, kept on a stack shared by the nested calls
    // (by index: they grow it).
    const size_t first = childScratch_.size();
    const std::vector<Transform*>& children = object.Xform().Children();
    childScratch_.insert(childScratch_.end(), children.begin(), children.end());
    const size_t last = childScratch_.size();
    for (size_t i = first; i < last; ++i) {
        Transform* child = childScratch_[i];
        if (child->Parent() == &object.Xform()) {
            RefreshLiveness(child->Owner());
        }
    }
    childScratch_.resize(first);
}

// Runs OnCreate once, even for a disabled component, then OnEnable if it is enabled. On an
// inactive object nothing happens, so OnCreate waits for the first activation.
void World::BecomeLive(Component& c) {
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) {
        return;
    }
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    // OnCreate may have disabled the component, deactivated its object or already brought it live
    // through a nested call, so everything is checked afresh.
    if (!c.enabled_ || c.live_ || c.destroyed_ || !c.owner_->activeInHierarchy_) {
        return;
    }
    c.live_ = true;
    c.OnEnable();
    // OnEnable may have switched the component off again. startQueued_ prevents a second entry
    // when it goes off and on before RunStarts, and started_ keeps OnStart to a single run.
    if (!c.started_ && !c.startQueued_ && c.live_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
}

// Deactivating the object stops the component's routines even if the component was disabled;
// disabling just the component leaves them running.
void World::StopBeingLive(Component& c, bool objectDeactivated) {
    if (objectDeactivated) {
        scheduler_.StopRoutinesOf(c);
    }
    if (!c.live_) {
        return;
    }
    // Cleared before the hook, so a nested call from OnDisable returns early instead of running it
    // twice.
    c.live_ = false;
    c.OnDisable();
}

// On an inactive object this does nothing; RefreshLiveness picks the component up once the object
// goes live.
void World::OnComponentAttached(Component& c) {
    BecomeLive(c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.destroyed_) {
        return;
    }
    c.enabled_ = enabled;
    // The new flag is already stored, and BecomeLive reads it when the object is next activated.
    if (!c.owner_->activeInHierarchy_) {
        return;
    }
    if (enabled) {
        BecomeLive(c);
    } else {
        StopBeingLive(c, false);
    }
}

// ---------------------------------------------------------------- phases

void World::RunStarts() {
    // Starts queued by a start join this pass, so a rig that another start activates starts
    // in the same frame.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        c->startQueued_ = false;
        if (!c->live_ || c->started_ || c->owner_->destroyRequested_) {
            continue;  // disabled or destroyed before its start: it starts when live again
        }
        c->started_ = true;
        // A reused pooled component starts again but is listed already.
        if (!c->listed_) {
            c->listed_ = true;
            if (c->hookMask_ & kHookPhysicsStep) {
                physicsList_.push_back(c);
            }
            if (c->hookMask_ & kHookFrame) {
                frameList_.push_back(c);
            }
            if (c->hookMask_ & kHookLateFrame) {
                lateList_.push_back(c);
            }
        }
        c->OnStart();
    }
    pendingStarts_.clear();
}

void World::RunPhysicsStepHooks() {
    // The count is fixed up front, so an entry appended during the pass waits for the next one.
    // Disabled and destroyed components may still be listed, hence the live_ test.
    const size_t n = physicsList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = physicsList_[i];
        if (c->live_) {
            c->OnPhysicsStep();
        }
    }
}

void World::RunFrameHooks() {
    const size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        // Tested at each turn: if the first component disables the second, the second gets no
        // OnFrame in this pass.
        if (c->live_) {
            c->OnFrame();
        }
    }
}

void World::RunLateFrameHooks() {
    const size_t n = lateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateList_[i];
        if (c->live_) {
            c->OnLateFrame();
        }
    }
}

void World::FlushEndOfFrame() {
    const double now = time_.GameTime();
    // Destroy hooks may queue more destroys; those that are due go in this flush too.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > now + 1e-9) {
            continue;
        }
        DestroyRequest request = destroyQueue_[i];
        destroyQueue_[i].due = -1.0;  // mark handled
        if (GameObject* object = request.object.Get()) {
            DestroyNow(*object);
        }
    }
    std::erase_if(destroyQueue_, [](const DestroyRequest& r) { return r.due < 0.0; });
    CollectGarbage();
    scenes_.EndOfFrame();
    CollectGarbage();
}

void World::RunQuitHooks() {
    // Walked by index because a hook may create objects or add components; those appended are
    // reached too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        for (size_t k = 0; k < object.components_.size(); ++k) {
            Component& c = *object.components_[k];
            if (c.live_) {
                c.OnApplicationQuit();
            }
        }
    }
}

void World::NotifyApplicationPause(bool paused) {
    if (paused == inBackground_) {
        return;
    }
    inBackground_ = paused;
    backgroundVisits_ += paused ? 1 : 0;
    for (const auto& system : systems_) {
        system->OnApplicationPause(paused);
    }
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        for (size_t k = 0; k < object.components_.size(); ++k) {
            Component& c = *object.components_[k];
            if (c.live_) {
                c.OnApplicationPause(paused);
            }
        }
    }
}

// ---------------------------------------------------------------- destruction

void World::DestroyNow(GameObject& object) {
    if (!object.inWorld_ || (object.pooledAs_ && pools_.TakeBack(object))) {
        return;
    }
    // Detach first so the subtree stops being live as a whole, parents before children.
    if (Transform* parent = object.Xform().Parent()) {
        parent->DetachChild(object.Xform());
    } else {
        std::erase(roots_, &object);
    }
    // The list is kept between calls (a destroy hook that destroys at once gets its own).
    std::vector<GameObject*> subtree = std::move(destroyScratch_);
    subtree.clear();
    object.VisitSubtree(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (GameObject* o : subtree) {
        o->activeInHierarchy_ = false;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            StopBeingLive(*o->components_[k], true);
        }
    }
    for (GameObject* o : subtree) {
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            if (c.destroyed_) {
                continue;
            }
            c.destroyed_ = true;
            if (c.created_) {
                c.OnDestroy();
            }
            scheduler_.StopRoutinesOf(c);
        }
        o->inWorld_ = false;
    }
    // Out of the world now; they leave objects_ in the next CollectGarbage, all in one pass.
    listsDirty_ = true;
    objectsDestroyed_ = true;
    destroyScratch_ = std::move(subtree);
}

void World::CollectGarbage() {
    if (!listsDirty_) {
        return;
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(pendingStarts_, gone);
    std::erase_if(physicsList_, gone);
    std::erase_if(frameList_, gone);
    std::erase_if(lateList_, gone);
    if (objectsDestroyed_) {
        for (auto& owned : objects_) {
            if (!owned->inWorld_) {
                deadObjects_.push_back(std::move(owned));
            }
        }
        std::erase(objects_, nullptr);
        objectsDestroyed_ = false;
    }
    deadObjects_.clear();
    listsDirty_ = false;
}

void World::UnloadSceneObjects() {
    // Pooled copies belong to the scene they were made in.
    pools_.SetDraining(true);
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        if (!root->persistent_) {
            DestroyNow(*root);
        }
    }
    pools_.SetDraining(false);
    CollectGarbage();
}

void World::DestroyAll() {
    pools_.SetDraining(true);
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        DestroyNow(*root);
    }
    pools_.SetDraining(false);
    CollectGarbage();
    destroyQueue_.clear();
}

// ---------------------------------------------------------------- queries

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy_ && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

// Appends to out without clearing it, so results of several calls can be gathered in one list.
void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy_ && object->tag_ == tag) {
            out.push_back(object.get());
        }
    }
}

GameObject* World::Find(std::string_view path) const {
    // "HUD/Coins/Label" splits into root "HUD" and "Coins/Label", which is looked up below it.
    // Without a slash, the whole path is the root name. Roots may share a name, so the search goes
    // on until an active match is found.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->Name() != rootName) {
            continue;
        }
        GameObject* found = root;
        if (slash != std::string_view::npos) {
            Transform* t = root->Xform().Find(path.substr(slash + 1));
            found = t ? &t->Owner() : nullptr;
        }
        if (found && found->activeInHierarchy_) {
            return found;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- messages and contacts

bool World::SendMessage(GameObject& target, std::string_view message, const Value& arg,
                        SendMessageOptions options) {
    // An inactive target returns false with no error logged, even under RequireReceiver.
    if (!target.activeInHierarchy_) {
        return false;
    }
    bool received = false;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        const OperationInfo* op = c.type_ ? c.type_->FindOperation(message) : nullptr;
        if (!op || c.destroyed_) {
            continue;
        }
        // A refused argument does not count as received, so if no other component accepts the
        // message, RequireReceiver logs a second error.
        if (!op->CallWith(c, arg)) {
            Log::ErrorF("SendMessage \"{}\" on \"{}\": {} takes {}, was given {}", message,
                        target.Path(), c.TypeName(), ParamKindName(op->param),
                        ParamKindName(KindOf(arg)));
            continue;
        }
        received = true;
    }
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Log::ErrorF("SendMessage \"{}\" has no receiver on object \"{}\"", message, target.Path());
    }
    return received;
}

namespace {

template <class Hook>
void SendContact(GameObject& target, Hook hook) {
    // Contacts reach enabled and disabled components of a live object alike; an object
    // destroyed during dispatch is skipped by the physics side.
    if (!target.ActiveInHierarchy()) {
        return;
    }
    // The size is read again at each turn, so a component added by a hook gets the contact as
    // well.
    const auto& components = target.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        hook(*components[i]);
    }
}

}  // namespace

void World::SendCollisionEnter(GameObject& target, const Contact& contact) {
    SendContact(target, [&](Component& c) { c.OnCollisionEnter(contact); });
}
void World::SendCollisionExit(GameObject& target, const Contact& contact) {
    SendContact(target, [&](Component& c) { c.OnCollisionExit(contact); });
}
void World::SendTriggerEnter(GameObject& target, const Contact& contact) {
    SendContact(target, [&](Component& c) { c.OnTriggerEnter(contact); });
}
void World::SendTriggerExit(GameObject& target, const Contact& contact) {
    SendContact(target, [&](Component& c) { c.OnTriggerExit(contact); });
}

}  // namespace engine
