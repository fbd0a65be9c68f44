#pragma once
// A device that can rumble: what Haptics sends each pulse of a pattern to. Implemented by
// SdlRumbleBackend; owned by Haptics. Main thread only.

#include <cstdint>

namespace platform {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual const char* Name() const = 0;
    /// Runs the motors (0..1 each) for durationMs, replacing a pulse still running.
    virtual void Rumble(float lowMotor, float highMotor, uint32_t durationMs) = 0;
};

}  // namespace platform
