#pragma once
// Every component type the scene data can name, registered once at start-up:
//
//   registry.Register<LevelInfo>();   // uses LevelInfo::kTypeName and LevelInfo::Reflect
//
// A type's static Reflect(TypeBuilder<T>&) declares its fields and operations; it may call
// t.Inherit<Base>() first to take over a registered base type's fields and operations.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    template <class T>
    TypeInfo& Register() {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        auto info = std::make_unique<TypeInfo>(T::kTypeName, std::type_index(typeid(T)));
        info->hookMask_ = HookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        TypeBuilder<T> builder(*info, *this);
        if constexpr (requires { T::Reflect(builder); }) {
            T::Reflect(builder);
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    size_t Count() const { return types_.size(); }

private:
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<B, T>, "Inherit names a base class");
    const TypeInfo* base = registry_.Find<B>();
    SHATTER_ASSERT(base != nullptr, "register the base type before the derived one");
    info_.base_ = base;
    return *this;
}

}  // namespace engine
