#include "engine/app/FrameLoop.h"

#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace engine {

void FrameLoop::RunFrame() {
    Time& time = world_.Time();
    const int steps = time.BeginFrame(clock_.NextFrameDelta());
    const auto& systems = world_.Systems();

    for (const auto& system : systems) {
        system->OnFrameBegin();
    }
    world_.MainThread().Drain(time.RealTime());

    world_.RunStarts();

    for (int i = 0; i < steps; ++i) {
        world_.RunStarts();
        time.SetInFixedStep(true);
        world_.RunPhysicsStepHooks();
        for (const auto& system : systems) {
            system->OnFixedStep(Time::kFixedStep);
        }
        time.SetInFixedStep(false);
    }

    world_.RunFrameHooks();
    world_.Scheduler().RunDue();
    for (const auto& system : systems) {
        system->OnAnimate(time.DeltaTime());
    }
    world_.RunLateFrameHooks();
    world_.FlushEndOfFrame();

    for (const auto& system : systems) {
        system->OnRender();
    }
    for (const auto& system : systems) {
        system->OnFrameEnd();
    }
}

// A limit of 0 runs no frame but still shuts down. The quit flag is tested only between frames.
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
    // Set before the hooks run, so a quit hook that calls Shutdown again returns at once.
    shutDown_ = true;
    world_.RunQuitHooks();
    // Destroy hooks may still use subsystems, as TweenAnimation::OnDestroy does, so those shut
    // down afterwards. Clearing the scheduler in between also drops calls those hooks queued.
    world_.DestroyAll();
    world_.Scheduler().Clear();
    for (const auto& system : world_.Systems()) {
        system->OnShutdown();
    }
}

}  // namespace engine
