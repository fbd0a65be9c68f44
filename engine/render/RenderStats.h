#pragma once
// Counts of one drawn frame, kept by each Renderer (the startup report, benches and tests).

#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;  ///< every draw: shadow, scene and UI passes
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int instances = 0;        ///< mesh instances drawn in the scene passes
    int64_t triangles = 0;    ///< scene passes
    int views = 0;            ///< cameras drawn
    double submitMicros = 0;  ///< CPU time spent issuing the frame, microseconds
};

}  // namespace engine
