#pragma once
// Everything a desktop run needs to show a world: the window with its GL context, the GL
// renderer with its shaders, the Screen service, the event pump and the render system, plus
// the --screenshot and --report-startup options. Owned by the application, which must keep
// it alive longer than the World it is attached to:
//
//   auto desktop = engine::DesktopRuntime::Open(desc);   // failed: log desktop.Error(), exit
//   engine::World world(types, {assets});
//   desktop->AttachWindow(world);     // first: events before input is read
//   auto& input = world.AddSystem(std::make_unique<engine::InputSystem>(world));
//   desktop->ConnectInput(input);     // mouse, touch and keys reach the input system
//   ...                               // physics, audio, UI subsystems
//   desktop->AttachRenderer(world);   // last: draws what the others prepared

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Screen.h"
#include "engine/window/Window.h"

namespace engine {

class GlRenderer;
class InputEvents;
class RenderSystem;
class SdlInputBackend;
class World;

struct DesktopDesc {
    WindowDesc window;
    std::filesystem::path assetsDir;  ///< its shaders/ folder holds the GL shaders
    std::string screenshotPath;       ///< "" none; else written after screenshotFrame frames
    int64_t screenshotFrame = 1;
    /// Log the time from process start to the first frame shown, and to the first frame of
    /// each scene loaded after it.
    bool reportStartup = false;
};

class DesktopRuntime {
public:
    /// Opens the window and compiles the shaders; an error names the shader file and holds
    /// the driver's log when a shader is at fault.
    static Result<std::unique_ptr<DesktopRuntime>> Open(const DesktopDesc& desc);
    ~DesktopRuntime();

    /// Publishes the Screen and adds the event pump to the world.
    void AttachWindow(World& world);
    /// Routes the window's mouse, touch and keyboard events to sink (the input system),
    /// which must outlive the runtime's event pumping.
    void ConnectInput(InputEvents& sink);
    /// Adds the render system; call after every subsystem whose OnRender prepares a frame.
    void AttachRenderer(World& world);

    engine::Window& Window() { return *window_; }
    GlRenderer& Renderer() { return *renderer_; }
    engine::Screen& Screen() { return screen_; }
    /// Null before AttachRenderer.
    RenderSystem* Render() { return render_; }
    /// nullopt while no screenshot was asked for or it is still to come; then whether it was
    /// written.
    std::optional<bool> ScreenshotResult() const;

private:
    DesktopRuntime() = default;
    void ReportSceneShown(World& world);

    DesktopDesc desc_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlInputBackend> input_;
    engine::Screen screen_;
    RenderSystem* render_ = nullptr;
    bool reportedAny_ = false;
    std::string reportedScene_;  // the scene whose first frame was last reported
};

}  // namespace engine
