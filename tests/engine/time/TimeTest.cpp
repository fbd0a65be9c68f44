// Frame time, time scale and the fixed-step accumulator.

#include <gtest/gtest.h>

#include "engine/time/Time.h"

namespace engine {
namespace {

TEST(Time, FixedStepsFollowScaledTimeWithClampedCatchUp) {
    struct Case {
        float scale;
        double frameSeconds;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 1.0 / 60.0, 60, 50},  // one second of 60 Hz frames: 50 steps of 0.02 s
        {0.5f, 1.0 / 60.0, 60, 25},  // slow motion: half the steps
        {0.0f, 1.0 / 60.0, 60, 0},   // paused: none
        {1.0f, 0.02, 10, 10},
        {1.0f, 1.0, 1, Time::kMaxStepsPerFrame},  // a long stall catches up only so far
    };
    for (const Case& c : cases) {
        Time time;
        time.SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            steps += time.BeginFrame(c.frameSeconds);
        }
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " frame " << c.frameSeconds;
    }
}

TEST(Time, ScaleZeroStopsGameTimeButNotRealTime) {
    Time time;
    time.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(time.SmoothDeltaTime(), 0.1f) << "the first frame averages itself";
    time.SetTimeScale(0.0f);
    time.BeginFrame(0.1);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(time.GameTime(), 0.1, 1e-9);
    EXPECT_NEAR(time.RealTime(), 0.2, 1e-9);
    // The smoothed delta averages the scaled deltas of the recent frames.
    EXPECT_NEAR(time.SmoothDeltaTime(), 0.05f, 1e-6f);
    time.SetTimeScale(-2.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f) << "a negative scale counts as 0";
}

}  // namespace
}  // namespace engine
