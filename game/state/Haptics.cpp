/*
 * Looks up the world's haptics service at each call and hands it the preset.
 */
#include "game/state/Haptics.h"

#include "engine/scene/World.h"
#include "platform/haptics/Haptics.h"

namespace game {

void PlayHaptic(engine::World& world, HapticPreset preset) {
    if (platform::Haptics* haptics = world.Service<platform::Haptics>()) {
        haptics->Play(preset);
    }
}

}  // namespace game
