#pragma once
// Frame and game time of one world. The frame loop advances it once per frame from the
// injected clock's delta; components read it. Time scale 0 means: frame delta 0, no fixed
// steps, game-time waits and delayed calls hold, real-time waits go on.

#include <array>
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;      ///< seconds of game time per physics step
    static constexpr int kMaxStepsPerFrame = 8;     ///< catch-up clamp; the rest is dropped
    static constexpr float kMaxFrameDelta = 0.25f;  ///< a longer stall counts as this long

    /// Scaled frame delta, seconds; the fixed step while physics steps run.
    float DeltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// The scaled frame delta averaged over the last frames.
    float SmoothDeltaTime() const { return smoothDeltaTime_; }
    float FixedDeltaTime() const { return kFixedStep; }
    float TimeScale() const { return timeScale_; }
    /// Negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    /// Seconds of game time since the world started (scaled).
    double GameTime() const { return gameTime_; }
    /// Seconds of real time since the world started (the clock's, unscaled).
    double RealTime() const { return realTime_; }
    /// Frames begun since the world started; 0 before the first.
    int64_t FrameCount() const { return frameCount_; }

    // ---- driven by the frame loop ----
    /// Starts a frame of the given real duration; returns the number of fixed steps to run.
    int BeginFrame(double unscaledDelta);
    void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }

private:
    static constexpr int kSmoothFrames = 8;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    std::array<float, kSmoothFrames> recentDeltas_{};
    int recentCount_ = 0;
};

}  // namespace engine
