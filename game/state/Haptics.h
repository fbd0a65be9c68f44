#pragma once
// The haptic presets the game plays, by role, and the one call that plays them through the
// platform's haptics service (a world service; without one nothing is played).

namespace engine {
class World;
}

namespace game {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

void PlayHaptic(engine::World& world, HapticPreset preset);

}  // namespace game
