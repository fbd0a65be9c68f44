#include "game/state/Haptics.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

void PlayHaptic(engine::World& world, HapticPreset preset) {
    (void)world;
    engine::Log::Debug("haptic preset " + std::to_string(static_cast<int>(preset)));
}

}  // namespace game
