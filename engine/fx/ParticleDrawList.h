#pragma once
// What a renderer needs to draw the world's particles: per live particle a world position, a
// size and a colour, packed for one instanced draw of camera-facing quads per batch. Filled by
// the FxSystem each frame; the instance memory belongs to the ParticleSystem components and
// stays valid until the next animation phase.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// One particle as drawn: a square of side `size` metres facing the camera, centred on
/// `position` (world space), tinted `color` (linear, alpha for blending).
struct ParticleInstance {
    Vec3 position{0.0f};
    float size = 0.0f;
    Color color{1.0f};
};
static_assert(sizeof(ParticleInstance) == 32, "instance data is uploaded as it is");

enum class ParticleBlend {
    Alpha,     ///< blended by alpha, drawn after opaque geometry (drops, dust)
    Additive,  ///< added to what is behind (sparks, muzzle flash, glitter)
};

/// The particles of one system: `count` instances from `instances`, drawn as one instanced
/// quad draw with one blend mode.
struct ParticleBatch {
    const ParticleInstance* instances = nullptr;
    uint32_t count = 0;
    ParticleBlend blend = ParticleBlend::Alpha;
};

}  // namespace engine
