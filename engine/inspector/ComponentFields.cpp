/*
 * Turns a component's reflected fields into rows of text for display, each with the field's
 * address for editing. Read walks the component's type chain and asks ValueText for each field's
 * text; ValueText handles lists and leaves each single value to SlotText. SlotText trusts the
 * field's kind to say which C++ type lies at the address, so a kind and its stored type must
 * agree.
 */
#include "engine/inspector/ComponentFields.h"

#include <fmt/format.h>

#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/OperationBinding.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Value.h"

namespace engine {

namespace {

std::string PathOf(const GameObject* object) {
    return object ? object->Path() : std::string("none");
}

std::string Quoted(const std::string& s) {
    return fmt::format("\"{}\"", s);
}

// Reads n floats in a row starting at v, so callers pass the address of a vector's first member.
// The values 1, 0.5 and 0 give "(1, 0.5, 0)".
std::string VectorText(const float* v, int n) {
    std::string text = "(";
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += fmt::format("{:g}", v[i] + 0.0f);  // + 0: no "-0"
    }
    return text + ")";
}

// Formats the argument of an operation binding by the type the variant holds; no argument gives
// empty text.
std::string ArgumentText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return Quoted(v);
            } else if constexpr (std::is_same_v<V, Vec3>) {
                return VectorText(&v.x, 3);
            } else if constexpr (std::is_same_v<V, WeakRef<GameObject>>) {
                return PathOf(v.Get());
            } else if constexpr (std::is_same_v<V, bool>) {
                // Without a branch of its own, a bool would fall through to the number case and
                // show as 1 or 0.
                return v ? "true" : "false";
            } else {
                return fmt::format("{:g}", static_cast<double>(v));
            }
        },
        value);
}

// The text of one value of the field's kind stored at `slot`.
std::string SlotText(const FieldInfo& field, const void* slot) {
    // The casts are unchecked: a new kind needs a case here that matches how its field is stored.
    switch (field.kind) {
        case FieldKind::Int:
        // Enum fields are read as int and shown by number, not by name.
        case FieldKind::Enum:
            return fmt::format("{}", *static_cast<const int*>(slot));
        case FieldKind::Float:
            return fmt::format("{:g}", *static_cast<const float*>(slot) + 0.0f);
        case FieldKind::Bool:
            return *static_cast<const bool*>(slot) ? "true" : "false";
        case FieldKind::String:
            return Quoted(*static_cast<const std::string*>(slot));
        case FieldKind::Vec2:
            return VectorText(&static_cast<const Vec2*>(slot)->x, 2);
        case FieldKind::Vec3:
            return VectorText(&static_cast<const Vec3*>(slot)->x, 3);
        case FieldKind::Color:
            return VectorText(&static_cast<const Vec4*>(slot)->x, 4);
        case FieldKind::Rotation: {
            // The quaternion is shown as degrees in a temporary, which is why rotations are not
            // among the kinds edited through the row's address.
            const Vec3 degrees = EulerDegreesFromQuat(*static_cast<const Quat*>(slot));
            return VectorText(&degrees.x, 3);
        }
        case FieldKind::ObjectRef:
            return PathOf(static_cast<const WeakRef<GameObject>*>(slot)->Get());
        case FieldKind::ComponentRef: {
            // The slot's exact reference type is known only to the field, so its own function
            // fetches the target. The type shown is the one the field declares, which may be a
            // base of the target's.
            const Component* target = field.referencedComponent(slot);
            return target ? fmt::format("{} ({})", target->Owner().Path(), field.referencedType)
                          : std::string("none");
        }
        case FieldKind::Template: {
            const auto& ref = *static_cast<const TemplateRef*>(slot);
            return ref.IsSet() ? ref.name : std::string("none");
        }
        case FieldKind::Binding: {
            const auto& binding = *static_cast<const OperationBinding*>(slot);
            // A target whose path is Door, with operation Open and the string fast, reads
            // Door.Open("fast"); with no argument it reads Door.Open().
            return fmt::format("{}.{}({})", PathOf(binding.target.Get()), binding.operation,
                               ArgumentText(binding.argument));
        }
    }
    return "";
}

}  // namespace

bool ComponentFields::Row::IsEditable() const {
    if (isList) {
        return false;
    }
    // The inspector's DrawComponent has an edit widget for each of these kinds. A kind added here
    // needs one there too, or its row would draw nothing.
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Bool:
        case FieldKind::String:
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Color:
            return true;
        default:
            return false;
    }
}

std::string ComponentFields::ValueText(const FieldInfo& field, Component& c) {
    void* address = field.address(c);
    if (!field.isList) {
        return SlotText(field, address);
    }
    std::string text = "[";
    // For a list, address is the container, and the field's own functions give its size and
    // elements; kind describes one element. An empty list gives "[]".
    const size_t count = field.listSize(address);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += SlotText(field, field.element(address, i));
    }
    return text + "]";
}

void ComponentFields::Read(Component& c) {
    // Refilling replaces the rows, so references to earlier rows are invalid after this call.
    rows_.clear();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* type = c.Type(); type; type = type->Base()) {
        chain.push_back(type);
    }
    // The chain was gathered from the derived type up, so walking it backwards puts the base
    // type's fields first.
    for (auto type = chain.rbegin(); type != chain.rend(); ++type) {
        for (const FieldInfo& field : (*type)->Fields()) {
            Row& row = rows_.emplace_back();
            row.name = field.name;
            row.kind = field.kind;
            row.isList = field.isList;
            row.text = ValueText(field, c);
            // Points into the live component, so it must not be used once the component is gone.
            // For a list it is the container's address.
            row.address = field.address(c);
        }
    }
}

}  // namespace engine
