#pragma once
// How one voice plays: loudness, pitch, looping and where it sounds. Passed by the
// AudioEngine to its backend.

#include "engine/core/Math.h"

namespace engine {

struct VoiceParams {
    float volume = 1.0f;  ///< 0..1, before the master volume
    float pitch = 1.0f;   ///< playback speed factor, 0.05..4
    bool loop = false;
    bool spatial = false;  ///< true: at `position` in the world; false: at the listener
    Vec3 position{0.0f};   ///< world position, metres (spatial voices)

    bool operator==(const VoiceParams&) const = default;
};

}  // namespace engine
