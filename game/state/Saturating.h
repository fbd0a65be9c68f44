#pragma once
// Coin and score arithmetic that saturates at the int range instead of overflowing: a
// balance is stored as a 32-bit int, and signed overflow would be undefined behaviour.

#include <cstdint>
#include <limits>

namespace game {

inline int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

inline int SaturatingMultiply(int a, int b) {
    const int64_t product = static_cast<int64_t>(a) * b;
    if (product > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (product < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(product);
}

}  // namespace game
