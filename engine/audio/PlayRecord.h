#pragma once
// One play as the null audio backend records it, for tests and headless runs. The names point
// into the backend's own copies and live as long as it does.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class PlayKind {
    Source,   ///< an AudioSource's own clip (Play)
    OneShot,  ///< a one-shot on an AudioSource (PlayOneShot), overlapping others
    AtPoint,  ///< a clip played at a world point (PlayClipAtPoint)
};

struct PlayRecord {
    std::string_view clip;
    PlayKind kind = PlayKind::Source;
    std::string_view source;  ///< object path of the playing AudioSource; empty for AtPoint
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0.0f};        ///< world position when spatial
    float masterVolume = 1.0f;  ///< the listener's master volume when it started
    double realTime = 0.0;      ///< world real time when it started, seconds
};

}  // namespace engine
