/*
 * Gives each field kind a phrase for the shape its scene data takes, not the C++ type that stores
 * it. Kinds written alike therefore share a phrase: an Enum reads as an integer, and both
 * reference kinds as an object path or null.
 */
#include "engine/scene/FieldInfo.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "number";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "array of 2 numbers";
        case FieldKind::Vec3:
            return "array of 3 numbers";
        case FieldKind::Color:
            return "array of 3 or 4 numbers";
        case FieldKind::Rotation:
            return "array of 3 numbers (Euler degrees)";
        case FieldKind::Enum:
            return "integer";
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return "object path or null";
        case FieldKind::Template:
            return "template name";
        case FieldKind::Binding:
            return "object {\"target\", \"operation\", \"argument\"}";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

}  // namespace engine
