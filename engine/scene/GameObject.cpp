#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(engine::World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::ErrorF("\"{}\": layer {} is outside 0..31; kept {}", Path(), layer, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    activeSelf_ = active;
    // While the object is still being built only the flag is recorded, and no hooks run.
    if (inWorld_) {
        world_.RefreshLiveness(*this);
    }
}

std::string GameObject::Path() const {
    std::string path;
    WritePath(path);
    return path;
}

void GameObject::WritePath(std::string& out) const {
    size_t length = name_.size();
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) {
        length += t->Owner().Name().size() + 1;
    }
    out.resize(length);
    size_t end = length;
    const GameObject* object = this;
    for (;;) {
        const std::string& name = object->Name();
        end -= name.size();
        out.replace(end, name.size(), name);
        const Transform* parent = object->Xform().Parent();
        if (!parent) {
            break;
        }
        out[--end] = '/';
        object = &parent->Owner();
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& ref = *component;
    Attach(std::move(component), type);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t hookMask,
                        std::type_index type) {
    Attach(std::move(component), hookMask, world_.Types().Find(type));
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Attach(std::move(component), type.HookMask(), &type);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t hookMask,
                        const TypeInfo* type) {
    // These are set before the world is told, because OnCreate and OnEnable may run inside that
    // call and use the owner and type.
    component->hookMask_ = hookMask;
    component->type_ = type;
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    // On an inactive or unfinished object the component is just stored.
    if (activeInHierarchy_) {
        world_.OnComponentAttached(c);
    }
}

}  // namespace engine
