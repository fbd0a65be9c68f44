#pragma once
// Drives a World frame by frame. The order inside one frame is fixed:
//
//  1. the frame's time from the injected clock; subsystems' OnFrameBegin (platform events,
//     input poll); the main-thread queue is drained (SDK callbacks land here)
//  2. OnStart of components that became live since the last frame; the pass repeats until
//     none is waiting, so a rig that another start activates starts in the same frame
//  3. fixed steps (scaled time accumulated, 0.02 s each, clamped catch-up): before each step
//     the starts of components that became live meanwhile, then OnPhysicsStep for all, then
//     the subsystems' OnFixedStep (physics simulate, contact events dispatched)
//  4. OnFrame for all
//  5. timed routines and delayed calls (Component::Invoke of a declared Message<>) that are
//     due, in the order they were started
//  6. subsystems' OnAnimate: animators, clip players and tweens advance
//  7. OnLateFrame for all
//  8. deferred destroys flushed; a requested scene load happens here
//  9. subsystems' OnRender, then OnFrameEnd (the settings snapshot goes to its writer)
// 10. background work without threads (engine/core/BackgroundWorker.h, MainThread mode):
//     steps of the waiting jobs, within the frame's budget; nothing on the desktop. What they
//     hand back to the game is released at the start of a later frame, as from a thread.
//
// A stop signal (StopSignal) is looked at after step 1, before each fixed step and after steps
// 3 and 4: the world quits and the rest of the frame is left out, so that a frame stuck in
// long work (thousands of touching bodies, up to 8 catch-up steps) still ends soon.
//
// In the background (World::IsInBackground: a minimised window, a hidden page) a frame is
// held: the clock's delta is dropped, the subsystems' OnFrameBegin run (the window's pump sees
// the way back), the background steps of 10 (a save still completes) and the stop signal's
// check, and nothing else, so no game or real time passes and nothing moves. The first frame back
// is as long as the clock's last delta, at most Time::kMaxFrameDelta, in game and in real time,
// also where no frame ran meanwhile (a hidden page gets no animation frames).
//
// Shutdown (every way out): OnApplicationQuit for all live components, then every object is
// destroyed with its hooks, then the subsystems' OnShutdown (the final settings flush). It is
// the one orderly quit: a frontend that must end at once (a closing window, a page being
// hidden) calls it rather than anything of its own.
//
// The loop times each stretch of a frame into the world's FrameTimings.

#include <cstdint>

namespace engine {

class Clock;
class World;

class FrameLoop {
public:
    FrameLoop(World& world, Clock& clock);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Runs one whole frame.
    void RunFrame();
    /// Runs frames until the world asks to quit or maxFrames have run (negative: no limit),
    /// then shuts down. Returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1);
    /// Quit hooks, destruction of everything, subsystem shutdown. Runs once.
    void Shutdown();

private:
    World& world_;
    Clock& clock_;
    bool shutDown_ = false;
    uint64_t backgroundVisitsSeen_ = 0;
};

}  // namespace engine
