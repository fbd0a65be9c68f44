#include "engine/scene/TemplatePool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

struct TemplatePool::ObjectRest {
    struct ComponentRest {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::vector<std::pair<const FieldInfo*, std::shared_ptr<const void>>> fields;
    };
    int parent = -1;  // index of the parent among the copy's objects
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentRest> components;
};

struct PooledTemplate {
    size_t capacity = 0;
    bool recorded = false;  // the rest state was taken from the first copy
    bool poolable = false;
    std::vector<TemplatePool::ObjectRest> rest;  // depth first from the root
    std::vector<GameObject*> idle;               // roots of the copies waiting
};

TemplatePool::TemplatePool(World& world) : world_(world) {}

TemplatePool::~TemplatePool() = default;

void TemplatePool::Enable(std::string_view templateName, size_t capacity) {
    auto& pool = pools_[std::string(templateName)];
    if (!pool) {
        pool = std::make_unique<PooledTemplate>();
    }
    pool->capacity = capacity;
    pool->idle.reserve(capacity);
}

size_t TemplatePool::IdleCount(std::string_view templateName) const {
    const PooledTemplate* pool = Find(templateName);
    return pool ? pool->idle.size() : 0;
}

PooledTemplate* TemplatePool::Find(std::string_view templateName) {
    auto it = pools_.find(templateName);
    return it == pools_.end() ? nullptr : it->second.get();
}

const PooledTemplate* TemplatePool::Find(std::string_view templateName) const {
    auto it = pools_.find(templateName);
    return it == pools_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- a fresh copy

namespace {

/// Why a component cannot live on in a pooled copy; empty when it can.
std::string NotReusable(const Component& c) {
    const TypeInfo* type = c.Type();
    if (!type) {
        return "a component of an unregistered type";
    }
    if (!type->IsReusable()) {
        return "component type " + type->Name() + " is not reusable";
    }
    for (const TypeInfo* t = type; t; t = t->Base()) {
        for (const FieldInfo& field : t->Fields()) {
            if (field.kind == FieldKind::ObjectRef || field.kind == FieldKind::ComponentRef ||
                field.kind == FieldKind::Binding) {
                return type->Name() + "." + field.name + " refers to objects";
            }
        }
    }
    return {};
}

}  // namespace

bool TemplatePool::RecordRest(PooledTemplate& pool, const GameObject& root) {
    std::vector<const GameObject*> objects;
    root.VisitSubtree(true, [&](const GameObject& o) {
        objects.push_back(&o);
        return true;
    });
    for (const GameObject* o : objects) {
        for (const auto& c : o->components_) {
            if (std::string why = NotReusable(*c); !why.empty()) {
                Log::ErrorF("Template \"{}\" is not pooled: on \"{}\", {}; copies are built fresh",
                            root.Name(), o->Path(), why);
                return false;
            }
        }
    }
    for (const GameObject* o : objects) {
        ObjectRest& rest = pool.rest.emplace_back();
        if (const Transform* parent = o->Xform().Parent(); parent && o != &root) {
            rest.parent = static_cast<int>(
                std::find(objects.begin(), objects.end(), &parent->Owner()) - objects.begin());
        }
        rest.name = o->name_;
        rest.tag = o->tag_;
        rest.layer = o->layer_;
        rest.active = o->activeSelf_;
        rest.position = o->Xform().LocalPosition();
        rest.rotation = o->Xform().LocalRotation();
        rest.scale = o->Xform().LocalScale();
        for (const auto& c : o->components_) {
            ObjectRest::ComponentRest& saved = rest.components.emplace_back();
            saved.type = c->type_;
            saved.enabled = c->enabled_;
            for (const TypeInfo* t = c->type_; t; t = t->Base()) {
                for (const FieldInfo& field : t->Fields()) {
                    saved.fields.emplace_back(&field, field.save(*c));
                }
            }
        }
    }
    return true;
}

void TemplatePool::Register(std::string_view templateName, GameObject& root) {
    PooledTemplate* pool = Find(templateName);
    if (!pool || pool->capacity == 0) {
        return;
    }
    if (!pool->recorded) {
        pool->recorded = true;
        pool->poolable = RecordRest(*pool, root);
    }
    if (pool->poolable) {
        root.pooledAs_ = pool;
    }
}

// ---------------------------------------------------------------- taken back

bool TemplatePool::IsWhole(const PooledTemplate& pool, const GameObject& root) const {
    // The same objects under the same parents, the same components, none of them going.
    const std::vector<ObjectRest>& rest = pool.rest;
    size_t index = 0;
    const bool same = root.VisitSubtree(true, [&](const GameObject& o) {
        if (index >= rest.size() || o.components_.size() != rest[index].components.size() ||
            o.destroyRequested_ != root.destroyRequested_) {
            return false;
        }
        if (index > 0 && ParentIndex(root, o) != rest[index].parent) {
            return false;
        }
        for (size_t k = 0; k < o.components_.size(); ++k) {
            const Component& c = *o.components_[k];
            if (c.destroyed_ || c.type_ != rest[index].components[k].type) {
                return false;
            }
        }
        ++index;
        return true;
    });
    return same && index == rest.size();
}

int TemplatePool::ParentIndex(const GameObject& root, const GameObject& object) {
    const GameObject* parent = &object.Xform().Parent()->Owner();
    int index = 0;
    int found = -1;
    root.VisitSubtree(true, [&](const GameObject& o) {
        if (&o == parent) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    return found;
}

bool TemplatePool::TakeBack(GameObject& root) {
    PooledTemplate* pool = root.pooledAs_;
    if (!pool || draining_ || pool->idle.size() >= pool->capacity || !IsWhole(*pool, root)) {
        root.pooledAs_ = nullptr;
        return false;
    }
    // Out of the hierarchy first, so the copy stops being live as a whole.
    if (Transform* parent = root.Xform().Parent()) {
        parent->DetachChild(root.Xform());
    } else {
        std::erase(world_.roots_, &root);
    }
    root.VisitSubtree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o).activeInHierarchy_ = false;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            world_.StopBeingLive(*o.components_[k], true);
        }
        return true;
    });
    // Every reference to the use that ends reads null from now on.
    root.VisitSubtree(true, [](const GameObject& o) {
        const_cast<GameObject&>(o).RenewGeneration();
        for (const auto& c : o.components_) {
            c->RenewGeneration();
        }
        return true;
    });
    pool->idle.push_back(&root);
    return true;
}

void TemplatePool::SetDraining(bool draining) {
    draining_ = draining;
    if (!draining) {
        return;
    }
    for (auto& [name, pool] : pools_) {
        while (!pool->idle.empty()) {
            GameObject& root = *pool->idle.back();
            pool->idle.pop_back();
            world_.DestroyNow(root);  // nothing is taken back while draining
        }
    }
}

// ---------------------------------------------------------------- handed out again

GameObject* TemplatePool::Take(std::string_view templateName, Vec3 position, Quat rotation,
                               Transform* parent) {
    PooledTemplate* pool = Find(templateName);
    if (!pool || pool->idle.empty()) {
        return nullptr;
    }
    GameObject& root = *pool->idle.back();
    pool->idle.pop_back();
    if (!IsWhole(*pool, root)) {
        // A hook changed it on its way back: it goes, and a fresh copy is built instead.
        root.pooledAs_ = nullptr;
        world_.DestroyNow(root);
        return nullptr;
    }
    Rearm(*pool, root);
    // Attached and posed as a fresh copy is (World::Instantiate).
    if (parent) {
        parent->AttachChild(root.Xform());
    } else {
        world_.roots_.push_back(&root);
    }
    root.Xform().SetPosition(position);
    root.Xform().SetRotation(rotation);
    return &root;
}

void TemplatePool::Rearm(const PooledTemplate& pool, GameObject& root) {
    size_t index = 0;
    root.VisitSubtree(true, [&](const GameObject& object) {
        GameObject& o = const_cast<GameObject&>(object);
        const ObjectRest& rest = pool.rest[index++];
        o.name_ = rest.name;
        o.tag_ = rest.tag;
        o.layer_ = rest.layer;
        o.activeSelf_ = rest.active;
        o.destroyRequested_ = false;
        o.Xform().SetLocalPosition(rest.position);
        o.Xform().SetLocalRotation(rest.rotation);
        o.Xform().SetLocalScale(rest.scale);
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            const ObjectRest::ComponentRest& saved = rest.components[k];
            c.enabled_ = saved.enabled;
            c.created_ = false;
            c.started_ = false;
            for (const auto& [field, value] : saved.fields) {
                field->restore(value.get(), c);
            }
            c.OnReuse();
        }
        return true;
    });
    root.pooledAs_ = const_cast<PooledTemplate*>(&pool);
}

}  // namespace engine
