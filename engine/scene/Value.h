#pragma once
// The argument of a named message, a delayed call, a button binding or an animation event:
// nothing, or one int, float, bool, string, vector or scene-object reference.

#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

using Value =
    std::variant<std::monostate, int, float, bool, std::string, Vec3, WeakRef<GameObject>>;

/// The kind of an operation's parameter; matches the alternatives of Value in order.
enum class ParamKind { None, Int, Float, Bool, String, Vec3, Object };

const char* ParamKindName(ParamKind kind);

inline ParamKind KindOf(const Value& value) {
    return static_cast<ParamKind>(value.index());
}

}  // namespace engine
