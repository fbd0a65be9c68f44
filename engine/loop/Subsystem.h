#pragma once
// An engine service that the frame loop drives at fixed points of every frame (input,
// physics, animation, rendering, the settings writer). Owned by the World; called in the
// order they were added. engine/loop/FrameLoop.h has the frame order.

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Phase 1: platform events and input poll, before the main-thread queue is drained.
    virtual void OnFrameBegin() {}
    /// Phase 3, once per fixed step after every OnPhysicsStep: simulate and dispatch contacts.
    virtual void OnFixedStep(float /*stepSeconds*/) {}
    /// Phase 6: animators, clip players and tweens advance by the scaled frame delta.
    virtual void OnAnimate(float /*deltaSeconds*/) {}
    /// Phase 9: draw the frame.
    virtual void OnRender() {}
    /// Phase 9, after rendering: hand off what the frame changed (the settings snapshot).
    virtual void OnFrameEnd() {}
    /// After the quit hooks and the last destruction: final flushes, join threads.
    virtual void OnShutdown() {}
    /// The application went to the background (true) or came back (false); see
    /// World::NotifyApplicationPause. Before the components hear of it.
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine
