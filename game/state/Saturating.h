#pragma once
// Coin and score arithmetic that saturates at the int range instead of overflowing: a
// balance is stored as a 32-bit int, and signed overflow would be undefined behaviour.

#include <cstdint>
#include <limits>

namespace game {

/// The int nearest to `wide`: the int range's end when it lies outside.
inline int ClampToInt(int64_t wide) {
    if (wide > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (wide < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(wide);
}

inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<int64_t>(a) + b);
}

inline int SaturatingMultiply(int a, int b) {
    return ClampToInt(static_cast<int64_t>(a) * b);
}

}  // namespace game
