#pragma once
// Frame durations measured on the steady clock (desktop play).

#include <chrono>

#include "engine/time/Clock.h"

namespace engine {

class RealClock final : public Clock {
public:
    double NextFrameDelta() override;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace engine
