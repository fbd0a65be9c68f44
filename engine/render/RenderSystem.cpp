/*
 * Runs the drawing steps of one frame in a fixed order: fill the reused RenderFrame, render,
 * overlay, screenshot, present. Size, UI list and particles are fetched from the world's services
 * anew each time. A screenshot request is only stored, and is served when the frame counter
 * reaches its number.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/World.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}

void RenderSystem::RequestScreenshot(std::string path, int64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotResult_.reset();
}

void RenderSystem::OnRender() {
    // Without a Screen service the frame keeps the size it had.
    if (const Screen* screen = world_.Service<Screen>()) {
        frame_.width = static_cast<int>(screen->Width());
        frame_.height = static_cast<int>(screen->Height());
    }
    frame_.ui = world_.Service<UiDrawList>();
    const FxSystem* fx = world_.Service<FxSystem>();
    frame_.particles = fx ? &fx->DrawList() : nullptr;
    gather_.Collect(world_, frame_);
    renderer_.Render(frame_);
    if (overlay_) {
        overlay_();
    }
    ++framesDrawn_;

    // The counter has already been raised, so the first frame is 1. A number already passed is not
    // matched again.
    if (framesDrawn_ == screenshotFrame_) {
        Image image;
        if (!renderer_.ReadPixels(image)) {
            Log::ErrorF("screenshot: this renderer has no pixels to write to {}", screenshotPath_);
            screenshotResult_ = false;
        } else {
            screenshotResult_ = image.WritePng(screenshotPath_);
            if (*screenshotResult_) {
                Log::InfoF("screenshot: frame {} written to {} ({}×{})", framesDrawn_,
                           screenshotPath_, image.Width(), image.Height());
            }
        }
    }
    // Presenting comes last because ReadPixels must run before the frame is handed over.
    if (present_) {
        present_();
    }
}

}  // namespace engine
