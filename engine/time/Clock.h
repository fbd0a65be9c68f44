#pragma once
// The source of frame durations, injected into the frame loop: real on the desktop, a fixed
// step in headless runs so that they are deterministic.

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the previous call (the first call returns the first frame's length).
    virtual double NextFrameDelta() = 0;
};

}  // namespace engine
