#include "platform/haptics/Haptics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/haptics/ControllerHotplugWatch.h"
#include "platform/haptics/SdlRumbleBackend.h"

namespace platform {

namespace {
// Space reserved up front to avoid allocating during play; it is not a limit, as the vector can
// still grow.
constexpr size_t kPendingCapacity = 64;
}  // namespace

Haptics::Haptics(engine::World& world, const HapticsDesc& desc)
    : world_(world), openDevice_(desc.openDevice) {
    pending_.reserve(kPendingCapacity);
    if (!desc.useDevice) {
        return;
    }
    if (!openDevice_) {
        openDevice_ = SdlRumbleBackend::Open;
    }
    // The watch starts first and so holds SDL's controller subsystem up across the search:
    // SDL scans the devices once at start-up, not again for the watch after a search that
    // found nothing.
    hotplug_ = ControllerHotplugWatch::Start();
    if (OpenDevice()) {
        hotplug_.reset();
    } else {
        engine::Log::Info(
            "haptics: no device that can rumble; presets are only recorded until a controller "
            "that can is plugged in");
    }
}

bool Haptics::OpenDevice() {
    device_ = openDevice_();
    if (device_) {
        engine::Log::InfoF("haptics: rumble on {}", device_->Name());
    }
    return device_ != nullptr;
}

// Defined here, where ControllerHotplugWatch is a complete type, as the unique_ptr needs to delete
// it.
Haptics::~Haptics() = default;

void Haptics::Play(HapticPreset preset) {
    const double now = world_.Time().RealTime();
    // Drops the oldest record first, so CountOf sees at most the latest kMaxRecords presets.
    if (records_.size() >= kMaxRecords) {
        records_.pop_front();
    }
    records_.push_back({preset, now, device_ != nullptr});
    if (!device_) {
        return;
    }
    // A new preset replaces what is left of the one before, as a phone's haptics do.
    pending_.clear();
    double at = now;
    for (const HapticPulse& pulse : HapticPattern(preset)) {
        pending_.push_back({at, pulse});
        // Success played at 10.0 s gives pulses due at 10.0 and 10.09 (30 ms of rumble plus a 60
        // ms pause).
        at += (pulse.durationMs + pulse.pauseAfterMs) / 1000.0;
    }
    SendDuePulses();  // the first pulse goes out now, not a frame later
}

bool Haptics::Play(std::string_view presetName) {
    HapticPreset preset;
    if (HapticPresetFromName(presetName, &preset)) {
        Play(preset);
        return true;
    }
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), presetName) ==
        reportedUnknown_.end()) {
        reportedUnknown_.emplace_back(presetName);
        engine::Log::ErrorF("haptics: no preset \"{}\"", presetName);
    }
    return false;
}

int Haptics::CountOf(HapticPreset preset) const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(),
                      [&](const HapticRecord& r) { return r.preset == preset; }));
}

void Haptics::OnFrameBegin() {
    // TakeAdded clears the flag even if no device opens, so the next search waits for another
    // added controller. The watch is released after the device opens, so SDL's controller
    // subsystem stays up in between when the SDL backend is used.
    if (hotplug_ && hotplug_->TakeAdded() && OpenDevice()) {
        hotplug_.reset();
    }
    SendDuePulses();
}

void Haptics::SendDuePulses() {
    if (pending_.empty()) {
        return;
    }
    const double now = world_.Time().RealTime();
    size_t sent = 0;
    // Due times never decrease along pending_, so the due pulses form a prefix and the loop can
    // stop at the first later one.
    while (sent < pending_.size() && pending_[sent].due <= now) {
        const HapticPulse& p = pending_[sent].pulse;
        device_->Rumble(p.lowMotor, p.highMotor, p.durationMs);
        ++sent;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void Haptics::OnShutdown() {
    // Cleared along with the device, since SendDuePulses uses device_ unchecked whenever pulses
    // are pending.
    pending_.clear();
    device_.reset();
    hotplug_.reset();
}

Haptics& InstallHaptics(engine::World& world, const HapticsDesc& desc) {
    Haptics& haptics = world.AddSystem(std::make_unique<Haptics>(world, desc));
    world.SetService<Haptics>(&haptics);
    return haptics;
}

}  // namespace platform
