#pragma once
// The one seeded random generator of a world: every random draw of the game comes from
// here, so a seed plus the recorded inputs replay a play exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }

    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    /// empty.
    int Range(int minInclusive, int maxExclusive);

    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
