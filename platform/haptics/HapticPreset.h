#pragma once
// The haptic presets a phone haptics library offers, by role, and the pulse pattern each
// plays: the game names a preset ("RigidImpact" for a breaking bottle, "Selection" for a shop
// button), never a pattern.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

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

/// One motor pulse of a pattern; motors 0..1 (low: the heavy, slow motor; high: the light one).
struct HapticPulse {
    float lowMotor = 0.0f;
    float highMotor = 0.0f;
    uint16_t durationMs = 0;
    uint16_t pauseAfterMs = 0;  ///< before the next pulse of the pattern
};

/// The preset's name as in the enumeration ("RigidImpact").
const char* HapticPresetName(HapticPreset preset);
/// The preset of that name; false when there is none.
bool HapticPresetFromName(std::string_view name, HapticPreset* out);
/// The pulses the preset plays, in order.
std::span<const HapticPulse> HapticPattern(HapticPreset preset);

}  // namespace platform
