// A stop signal in the middle of a long frame: the frame ends at the next fixed step or phase
// and the world quits, rather than the frame running all its catch-up steps first.

#include <csignal>

#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/StopSignal.h"
#include "engine/loop/Subsystem.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

// Counts the frame's calls; SIGTERM arrives during the fixed step numbered `signalAtStep`.
class StepCounter final : public Subsystem {
public:
    explicit StepCounter(int signalAtStep) : signalAtStep_(signalAtStep) {}
    void OnFixedStep(float) override {
        if (++steps == signalAtStep_) {
            std::raise(SIGTERM);
        }
    }
    void OnFrameEnd() override { ++frameEnds; }
    void OnShutdown() override { ++shutdowns; }
    int steps = 0;
    int frameEnds = 0;
    int shutdowns = 0;

private:
    int signalAtStep_;
};

TEST(FrameLoopStop, ASignalEndsAFrameBetweenFixedSteps) {
    StopSignal::Install();
    TypeRegistry types;
    World world(types, {SHATTER_ASSETS_DIR});
    StepCounter& counter = world.AddSystem(std::make_unique<StepCounter>(2));
    FixedClock clock{0.5};  // far behind: the catch-up's whole 8 steps are due
    FrameLoop loop(world, clock);
    loop.RunFrame();
    StopSignal::Clear();
    EXPECT_EQ(counter.steps, 2) << "the steps after the signal still ran";
    EXPECT_EQ(counter.frameEnds, 0);
    EXPECT_TRUE(world.IsQuitRequested());
    loop.Shutdown();
    EXPECT_EQ(counter.shutdowns, 1) << "the orderly quit still runs";
}

TEST(FrameLoopStop, ASignalEndsARunWhileTheAppIsInTheBackground) {
    StopSignal::Install();
    TypeRegistry types;
    World world(types, {SHATTER_ASSETS_DIR});
    FixedClock clock;
    FrameLoop loop(world, clock);
    world.NotifyApplicationPause(true);
    loop.RunFrame();
    std::raise(SIGTERM);
    loop.RunFrame();
    StopSignal::Clear();
    EXPECT_TRUE(world.IsQuitRequested()) << "a held frame still hears the stop";
}

}  // namespace
}  // namespace engine
