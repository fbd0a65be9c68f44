#pragma once
// The argument of a named message, a delayed call, a button binding or an animation event:
// nothing, or one int, float, bool, string, vector or scene-object reference.

#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

using Value =
    std::variant<std::monostate, int, float, bool, std::string, Vec3, WeakRef<GameObject>>;

namespace detail {
template <class T, class V>
struct IsAlternativeOf;
template <class T, class... Alternatives>
struct IsAlternativeOf<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};
}  // namespace detail

/// True when T is one of the alternatives of Value.
template <class T>
inline constexpr bool kIsValueAlternative = detail::IsAlternativeOf<T, Value>::value;

/// The kind of an operation's parameter; matches the alternatives of Value in order.
enum class ParamKind { None, Int, Float, Bool, String, Vec3, Object };

const char* ParamKindName(ParamKind kind);

inline ParamKind KindOf(const Value& value) {
    return static_cast<ParamKind>(value.index());
}

}  // namespace engine
