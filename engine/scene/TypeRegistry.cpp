/*
 * Stores the registered types and looks them up by name or C++ type; a failed lookup gives null.
 */
#include "engine/scene/TypeRegistry.h"

namespace engine {

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    SHATTER_ASSERT(!byName_.contains(info->Name()), "a component type is registered twice");
    // The maps keep this raw pointer, which stays valid when types_ grows because only the
    // unique_ptr moves.
    TypeInfo& ref = *info;
    byName_[ref.Name()] = &ref;
    byType_[ref.CppType()] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
