/*
 * Turns a parameter kind into the word used in log messages.
 */
#include "engine/scene/Value.h"

namespace engine {

const char* ParamKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::None:
            return "nothing";
        case ParamKind::Int:
            return "int";
        case ParamKind::Float:
            return "float";
        case ParamKind::Bool:
            return "bool";
        case ParamKind::String:
            return "string";
        case ParamKind::Vec3:
            return "vector";
        case ParamKind::Object:
            return "object";
    }
    // Reached only by a number outside the enum, such as KindOf gives for a valueless variant.
    return "?";
}

}  // namespace engine
