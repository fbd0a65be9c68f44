#pragma once
// The game's haptics library: plays presets (selection, success, warning, failure, light,
// medium, heavy, rigid and soft impact) as timed rumble pulses on a device that can rumble
// (found at start-up, or later when a controller is plugged in), and records every preset
// played, device or not, so tests and headless runs can check them. A subsystem of the World
// (pulses go out at the start of frames, on real time, so a pause does not hold them) and its
// service. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Subsystem.h"
#include "platform/haptics/HapticBackend.h"
#include "platform/haptics/HapticPreset.h"

namespace engine {
class World;
}

namespace platform {

class ControllerHotplugWatch;

struct HapticsDesc {
    bool useDevice = true;  ///< false: record only, never touch SDL (tests, headless runs)
    /// Finds a device that can rumble, or null; empty: the first SDL game controller with
    /// rumble. Asked at start-up and again whenever SDL reports a controller plugged in.
    std::function<std::unique_ptr<HapticBackend>()> openDevice;
};

/// One preset as played.
struct HapticRecord {
    HapticPreset preset = HapticPreset::Selection;
    double realTime = 0.0;  ///< world real time, seconds
    bool onDevice = false;  ///< a device rumbled it
};

class Haptics final : public engine::Subsystem {
public:
    static constexpr size_t kMaxRecords = 4096;

    Haptics(engine::World& world, const HapticsDesc& desc);
    ~Haptics() override;

    void Play(HapticPreset preset);
    /// Plays the preset named as in HapticPreset ("RigidImpact"); false, logged once per name,
    /// when there is no such preset.
    bool Play(std::string_view presetName);

    /// The latest kMaxRecords presets, in the order played.
    const std::deque<HapticRecord>& Records() const { return records_; }
    int CountOf(HapticPreset preset) const;
    void ClearRecords() { records_.clear(); }

    /// Opens a controller plugged in since the last frame, then sends the pulses that are due.
    void OnFrameBegin() override;
    void OnShutdown() override;

private:
    /// Asks openDevice_ for a device; logs the one found.
    bool OpenDevice();
    void SendDuePulses();

    struct Pending {
        double due;
        HapticPulse pulse;
    };

    engine::World& world_;
    std::function<std::unique_ptr<HapticBackend>()> openDevice_;
    std::unique_ptr<ControllerHotplugWatch> hotplug_;  // only while there is no device
    std::unique_ptr<HapticBackend> device_;
    std::vector<Pending> pending_;
    std::deque<HapticRecord> records_;
    std::vector<std::string> reportedUnknown_;
};

/// Adds Haptics to the world as subsystem and service (owned by the world); returns it.
Haptics& InstallHaptics(engine::World& world, const HapticsDesc& desc = {});

}  // namespace platform
