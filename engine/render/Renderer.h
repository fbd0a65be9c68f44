#pragma once
// The drawing backend behind the render system: GlRenderer (OpenGL 3.3 core / GLES 3.0) or
// NullRenderer (headless: draws nothing, never opens a display). Owned by the application.

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws one frame into the back buffer; presenting it is the window's job.
    virtual void Render(const RenderFrame& frame) = 0;
    /// Counts of the last Render.
    virtual const RenderStats& Stats() const = 0;
    /// The last frame drawn (call before it is presented), rows top to bottom, alpha 255;
    /// false when this backend has no pixels.
    virtual bool ReadPixels(Image& out) = 0;
};

}  // namespace engine
