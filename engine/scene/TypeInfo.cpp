#include "engine/scene/TypeInfo.h"

#include "engine/scene/Component.h"

namespace engine {

// Gives null for a type registered without a factory: one that is abstract or has no default
// constructor.
std::unique_ptr<Component> TypeInfo::Create() const {
    return factory_ ? factory_() : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // The nearest type wins, so a derived field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) {
                return &f;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const OperationInfo& op : t->operations_) {
            if (op.name == name) {
                return &op;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
