#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(double unscaledDelta) {
    ++frameCount_;
    const double clamped = std::clamp(unscaledDelta, 0.0, static_cast<double>(kMaxFrameDelta));
    realTime_ += unscaledDelta > 0.0 ? unscaledDelta : 0.0;
    unscaledDeltaTime_ = static_cast<float>(clamped);
    // Game time accumulates in double: summing the float delta would drift within minutes.
    const double scaled = clamped * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    gameTime_ += scaled;

    // Slots fill from 0, so the average over the first recentCount_ slots holds only real frames.
    recentDeltas_[static_cast<size_t>((frameCount_ - 1) % kSmoothFrames)] = deltaTime_;
    recentCount_ = std::min(recentCount_ + 1, kSmoothFrames);
    float sum = 0.0f;
    for (int i = 0; i < recentCount_; ++i) {
        sum += recentDeltas_[static_cast<size_t>(i)];
    }
    smoothDeltaTime_ = sum / static_cast<float>(recentCount_);

    fixedAccumulator_ += scaled;
    int steps = 0;
    // A small epsilon keeps 1/60 s frames from drifting a step late through rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && fixedAccumulator_ >= kFixedStep) {
        fixedAccumulator_ = 0.0;  // too far behind: drop the rest rather than spiral
    }
    return steps;
}

}  // namespace engine
