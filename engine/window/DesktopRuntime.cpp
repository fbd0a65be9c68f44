#include "engine/window/DesktopRuntime.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/window/ProcessUptime.h"
#include "engine/window/WindowSystem.h"

namespace engine {

Result<std::unique_ptr<DesktopRuntime>> DesktopRuntime::Open(const DesktopDesc& desc) {
    std::unique_ptr<DesktopRuntime> runtime(new DesktopRuntime());
    runtime->desc_ = desc;
    Result<std::unique_ptr<engine::Window>> window = Window::Open(desc.window);
    if (!window) {
        return Error{window.Error()};
    }
    runtime->window_ = std::move(window).Value();
    GlRendererDesc rendererDesc;
    rendererDesc.shaderDir = desc.assetsDir / "shaders";
    Result<std::unique_ptr<GlRenderer>> renderer = GlRenderer::Create(rendererDesc);
    if (!renderer) {
        return Error{renderer.Error()};
    }
    runtime->renderer_ = std::move(renderer).Value();
    runtime->screen_.Set(runtime->window_->DrawableSize(), runtime->window_->PixelsPerPoint());
    return runtime;
}

// The renderer's GL objects go while the window's context is still current.
DesktopRuntime::~DesktopRuntime() {
    renderer_.reset();
    input_.reset();
    window_.reset();
}

void DesktopRuntime::AttachWindow(World& world) {
    world.SetService<engine::Screen>(&screen_);
    world.AddSystem(std::make_unique<WindowSystem>(world, *window_, screen_));
}

void DesktopRuntime::ConnectInput(InputEvents& sink) {
    input_ = std::make_unique<SdlInputBackend>(sink, &screen_);
    // The lambda looks input_ up at each event, so the backend has to exist for as long as the
    // window pumps.
    window_->AddEventListener([this](const SDL_Event& event) { input_->Handle(event); });
}

void DesktopRuntime::AttachRenderer(World& world) {
    RenderSystem& render = world.AddSystem(std::make_unique<RenderSystem>(world, *renderer_));
    render.SetPresenter([this, &world] {
        // Swapping first puts the wait for the swap into the time that is reported.
        window_->Present();
        if (desc_.reportStartup) {
            ReportSceneShown(world);
        }
    });
    if (!desc_.screenshotPath.empty()) {
        // Frames count from 1 here: a screenshotFrame of 0 or -5 becomes 1.
        render.RequestScreenshot(desc_.screenshotPath, std::max<int64_t>(desc_.screenshotFrame, 1));
    }
    render_ = &render;
}

// The first frame of the start scene, then of each scene that follows it (the splash moving
// on to the game's menu), so both waits can be read off one run.
void DesktopRuntime::ReportSceneShown(World& world) {
    const std::string& scene = world.Scenes().ActiveSceneName();
    // reportedAny_ lets a first scene with an empty name through, as reportedScene_ starts out
    // empty too.
    if (reportedAny_ && scene == reportedScene_) {
        return;
    }
    const RenderStats& stats = renderer_->Stats();
    Log::InfoF(
        "startup: {} \"{}\" shown {:.0f} ms after the process started ({} draw calls, "
        "{:.2f} ms to submit, uploads included)",
        reportedAny_ ? "scene" : "first frame, scene", scene, ProcessUptime::Seconds() * 1000.0,
        stats.drawCalls, stats.submitMicros / 1000.0);
    reportedAny_ = true;
    reportedScene_ = scene;
}

std::optional<bool> DesktopRuntime::ScreenshotResult() const {
    return render_ ? render_->ScreenshotResult() : std::nullopt;
}

}  // namespace engine
