#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/BackgroundWorker.h"
#include "engine/loop/StopSignal.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace engine {

FrameLoop::FrameLoop(World& world, Clock& clock) : world_(world), clock_(clock) {}

void FrameLoop::RunFrame() {
    using SteadyClock = std::chrono::steady_clock;
    Time& time = world_.Time();
    const auto& systems = world_.Systems();
    // A stop signal ends a long frame at the next phase or fixed step, not at the next frame:
    // the rest of the frame is left out and the world quits.
    const auto stopping = [this] {
        if (!StopSignal::Requested()) {
            return false;
        }
        world_.Quit();
        return true;
    };
    double delta = clock_.NextFrameDelta();
    if (world_.IsInBackground()) {
        for (const auto& system : systems) {
            system->OnFrameBegin();
        }
        BackgroundWorker::RunSlices();
        stopping();
        return;
    }
    // Back from the background: the time away passes neither as game nor as real time.
    if (world_.BackgroundVisits() != backgroundVisitsSeen_) {
        backgroundVisitsSeen_ = world_.BackgroundVisits();
        delta = std::min(delta, static_cast<double>(Time::kMaxFrameDelta));
    }
    const int steps = time.BeginFrame(delta);
    SteadyClock::time_point last = SteadyClock::now();
    FrameTimings& timings = world_.FrameTimings();
    const auto endOf = [&](FrameTimings::Phase phase) {
        const SteadyClock::time_point now = SteadyClock::now();
        timings.millis[phase] = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    timings.physicsSteps = steps;

    for (const auto& system : systems) {
        system->OnFrameBegin();
    }
    world_.MainThread().Drain(time.RealTime());
    endOf(FrameTimings::kInput);
    if (stopping()) {
        return;
    }

    world_.RunStarts();
    endOf(FrameTimings::kStarts);

    for (int i = 0; i < steps; ++i) {
        if (stopping()) {
            return;
        }
        world_.RunStarts();
        time.SetInFixedStep(true);
        world_.RunPhysicsStepHooks();
        for (const auto& system : systems) {
            system->OnFixedStep(Time::kFixedStep);
        }
        time.SetInFixedStep(false);
    }
    endOf(FrameTimings::kPhysics);
    if (stopping()) {
        return;
    }

    world_.RunFrameHooks();
    world_.Scheduler().RunDue();
    endOf(FrameTimings::kFrame);
    if (stopping()) {
        return;
    }
    for (const auto& system : systems) {
        system->OnAnimate(time.DeltaTime());
    }
    endOf(FrameTimings::kAnimate);
    world_.RunLateFrameHooks();
    world_.FlushEndOfFrame();
    endOf(FrameTimings::kLateFrame);

    for (const auto& system : systems) {
        system->OnRender();
    }
    endOf(FrameTimings::kRender);
    for (const auto& system : systems) {
        system->OnFrameEnd();
    }
    endOf(FrameTimings::kFrameEnd);
    BackgroundWorker::RunSlices();
    endOf(FrameTimings::kBackground);
}

int64_t FrameLoop::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while (!world_.IsQuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    Shutdown();
    return frames;
}

void FrameLoop::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    world_.RunQuitHooks();
    world_.DestroyAll();
    world_.Scheduler().Clear();
    for (const auto& system : world_.Systems()) {
        system->OnShutdown();
    }
}

}  // namespace engine
