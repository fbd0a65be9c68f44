#pragma once
// The headless backend: draws nothing and never opens a display, but plans every frame as
// the GL renderer would, so its counts (draws, instances) match a real frame's.

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatcher.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    void Render(const RenderFrame& frame) override;
    const RenderStats& Stats() const override { return stats_; }
    bool ReadPixels(Image&) override { return false; }

private:
    RenderQueue queue_;
    UiBatcher ui_;
    RenderStats stats_;
};

}  // namespace engine
