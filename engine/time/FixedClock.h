#pragma once
// A clock whose every frame lasts the same (headless runs, tests, replays): 1/60 s unless told.

#include "engine/time/Clock.h"

namespace engine {

class FixedClock final : public Clock {
public:
    explicit FixedClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
    double NextFrameDelta() override { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    double frameSeconds_;
};

}  // namespace engine
