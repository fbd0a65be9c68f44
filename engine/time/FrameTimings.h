#pragma once
// How long each stretch of the last frame took on the steady clock. The world owns it, the
// frame loop fills it in every frame and the inspector shows it.

#include <array>

namespace engine {

struct FrameTimings {
    /// Stretches of one frame, in their order (engine/loop/FrameLoop.h has the phases).
    enum Phase {
        kInput,       ///< subsystems' OnFrameBegin and the main-thread queue
        kStarts,      ///< OnStart of components that became live
        kPhysics,     ///< every fixed step of the frame
        kFrame,       ///< OnFrame, then due routines and delayed calls
        kAnimate,     ///< subsystems' OnAnimate
        kLateFrame,   ///< OnLateFrame, deferred destroys, a scene load
        kRender,      ///< subsystems' OnRender, the buffer swap included
        kFrameEnd,    ///< subsystems' OnFrameEnd
        kBackground,  ///< background steps on the main thread (builds without threads)
        kPhaseCount
    };
    static constexpr std::array<const char*, kPhaseCount> kPhaseNames = {
        "input",      "starts", "physics",   "frame",     "animate",
        "late frame", "render", "frame end", "background"};

    std::array<double, kPhaseCount> millis{};  ///< per stretch, milliseconds
    int physicsSteps = 0;                      ///< fixed steps the frame ran
};

}  // namespace engine
