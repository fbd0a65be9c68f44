#pragma once
// Draws the world at the end of every frame (phase 9): gathers what is live into a
// RenderFrame, has the Renderer draw it with the particles (the FxSystem service) and the
// UI list (the UiDrawList service) on top, takes a screenshot when
// one is due, and hands the frame to the presenter (the window's buffer swap). Owned by the
// World as a subsystem; the renderer and presenter must outlive it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/loop/Subsystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderGather.h"

namespace engine {

class Renderer;
class World;

class RenderSystem final : public Subsystem {
public:
    RenderSystem(World& world, Renderer& renderer);

    /// Shows a drawn frame; called after each one (after any screenshot).
    void SetPresenter(std::function<void()> present) { present_ = std::move(present); }
    /// Draws over every finished frame with GL of its own (the inspector), before any
    /// screenshot and the present; empty: none.
    void SetOverlay(std::function<void()> draw) { overlay_ = std::move(draw); }
    /// Writes frame number `frame` (1: the first drawn) to a PNG file before it is shown.
    void RequestScreenshot(std::string path, int64_t frame);
    /// nullopt until the requested frame is drawn; then whether the PNG was written.
    std::optional<bool> ScreenshotResult() const { return screenshotResult_; }

    void OnRender() override;

    /// What the last frame drew.
    const RenderFrame& LastFrame() const { return frame_; }

private:
    World& world_;
    Renderer& renderer_;
    RenderGather gather_;
    RenderFrame frame_;
    std::function<void()> present_;
    std::function<void()> overlay_;
    std::string screenshotPath_;
    int64_t screenshotFrame_ = -1;
    std::optional<bool> screenshotResult_;
    int64_t framesDrawn_ = 0;
};

}  // namespace engine
