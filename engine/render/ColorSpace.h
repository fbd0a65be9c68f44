#pragma once
// Colours in scene data and materials are written as a colour picker shows them (sRGB);
// lighting adds and multiplies light, which only works on linear values.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

/// sRGB (0..1, as picked) to linear light; values above 1 (emission) keep growing.
inline Vec3 SrgbToLinear(Vec3 c) {
    auto channel = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return Vec3(channel(c.x), channel(c.y), channel(c.z));
}

}  // namespace engine
