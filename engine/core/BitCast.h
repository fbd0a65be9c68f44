#pragma once
// std::bit_cast, or its memcpy equivalent where the standard library lacks it (the one the
// web build's toolchain ships).

#include <bit>
#include <cstring>
#include <type_traits>

namespace engine {

template <typename To, typename From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

}  // namespace engine
