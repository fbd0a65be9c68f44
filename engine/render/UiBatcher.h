#pragma once
// Turns a UiDrawList into vertices and draw runs: one run per stretch of quads that sample
// the same texture (flat-colour quads join whichever run they fall in). Backend neutral;
// buffers are reused from frame to frame.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiQuad.h"

namespace engine {

class UiDrawList;

class UiBatcher {
public:
    struct Vertex {
        Vec2 position;  ///< framebuffer pixels, y down
        Vec2 uv;
        Color color;
        float textured;  ///< 1 samples the run's texture, 0 draws the flat colour
    };
    struct Run {
        UiTextureId texture = kUiNoTexture;
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
    };

    void Build(const UiDrawList& list);
    /// Four per quad, in the quad's corner order.
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<Run>& Runs() const { return runs_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
