/*
 * Keeps each preset's name and pulses in one constant table. Info finds a row by the enumerator's
 * value, while HapticPresetFromName searches the rows by name. The patterns have static storage,
 * so the spans handed out stay valid for the whole run.
 */
#include "platform/haptics/HapticPreset.h"

#include <utility>

namespace platform {
namespace {

struct PresetInfo {
    HapticPreset preset;
    const char* name;
    std::span<const HapticPulse> pattern;
};

// Short, crisp taps for selection and impacts; the notifications are two or three taps whose
// rhythm tells them apart (success rises, warning repeats, failure falls and lingers).
constexpr HapticPulse kSelection[] = {{0.0f, 0.35f, 12, 0}};
constexpr HapticPulse kSuccess[] = {{0.2f, 0.5f, 30, 60}, {0.4f, 0.9f, 40, 0}};
constexpr HapticPulse kWarning[] = {{0.5f, 0.7f, 40, 80}, {0.5f, 0.7f, 40, 0}};
// Pulses start at 0, 110 and 220 ms (50 + 60 each time), and the last ends at 310 ms.
constexpr HapticPulse kFailure[] = {
    {0.7f, 0.8f, 50, 60}, {0.6f, 0.6f, 50, 60}, {0.9f, 0.4f, 90, 0}};
constexpr HapticPulse kLight[] = {{0.1f, 0.4f, 15, 0}};
constexpr HapticPulse kMedium[] = {{0.4f, 0.6f, 25, 0}};
constexpr HapticPulse kHeavy[] = {{0.9f, 0.7f, 40, 0}};
constexpr HapticPulse kRigid[] = {{0.3f, 1.0f, 18, 0}};
constexpr HapticPulse kSoft[] = {{0.5f, 0.1f, 45, 0}};

// Rows must stand in the order of the HapticPreset enumerators, because Info uses the enumerator
// as the index. A preset added without its row would shift the later ones or read past the end.
constexpr PresetInfo kPresets[] = {
    {HapticPreset::Selection, "Selection", kSelection},
    {HapticPreset::Success, "Success", kSuccess},
    {HapticPreset::Warning, "Warning", kWarning},
    {HapticPreset::Failure, "Failure", kFailure},
    {HapticPreset::LightImpact, "LightImpact", kLight},
    {HapticPreset::MediumImpact, "MediumImpact", kMedium},
    {HapticPreset::HeavyImpact, "HeavyImpact", kHeavy},
    {HapticPreset::RigidImpact, "RigidImpact", kRigid},
    {HapticPreset::SoftImpact, "SoftImpact", kSoft},
};

const PresetInfo& Info(HapticPreset preset) {
    return kPresets[static_cast<int>(preset)];
}

}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    return Info(preset).name;
}

// The match is exact, including case; on a miss *out is left untouched.
bool HapticPresetFromName(std::string_view name, HapticPreset* out) {
    for (const PresetInfo& info : kPresets) {
        if (name == info.name) {
            *out = info.preset;
            return true;
        }
    }
    return false;
}

std::span<const HapticPulse> HapticPattern(HapticPreset preset) {
    return Info(preset).pattern;
}

}  // namespace platform
