/*
 * One reading serves as both this frame's end and the next one's start, so no time falls between
 * deltas.
 */
#include "engine/time/RealClock.h"

namespace engine {

double RealClock::NextFrameDelta() {
    const auto now = std::chrono::steady_clock::now();
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

}  // namespace engine
