#pragma once
// What the engine knows of one registered component type: name, factory, per-frame hooks,
// tuning fields and operations (its own, then its registered base type's).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldInfo.h"
#include "engine/scene/OperationInfo.h"

namespace engine {

class Component;

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& Name() const { return name_; }
    std::type_index CppType() const { return type_; }
    const TypeInfo* Base() const { return base_; }
    uint32_t HookMask() const { return hookMask_; }
    /// Declared by the type (TypeBuilder::Reusable): its components may live on in a pooled
    /// template copy and be handed out again, reset by their fields and OnReuse.
    bool IsReusable() const { return reusable_; }

    /// A new instance with the code defaults of its fields.
    std::unique_ptr<Component> Create() const;

    /// Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    /// This type's own fields (bases not included).
    const std::vector<FieldInfo>& Fields() const { return fields_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    std::type_index type_;
    const TypeInfo* base_ = nullptr;
    uint32_t hookMask_ = 0;
    bool reusable_ = false;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

}  // namespace engine
