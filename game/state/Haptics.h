#pragma once
// The one call through which the game plays a haptic preset: the world's haptics service
// (platform/haptics) plays and records it; without the service nothing happens.

#include "platform/haptics/HapticPreset.h"

namespace engine {
class World;
}

namespace game {

using HapticPreset = platform::HapticPreset;

void PlayHaptic(engine::World& world, HapticPreset preset);

}  // namespace game
