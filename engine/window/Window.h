#pragma once
// The desktop window: an SDL2 window (resizable, landscape 1280 × 720 by default, high-DPI
// aware) with its OpenGL context, and the pump of its events. Closing the window asks the
// world to quit; F11 toggles fullscreen; minimising it sends the world to the background
// (World::NotifyApplicationPause), restoring it brings it back, as a phone's app leaves and
// comes back; focus moving to another window is neither. Owned by the desktop runtime; main
// thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;

struct WindowDesc {
    std::string title;  ///< the caption the app gives its window
    int width = 1280;   ///< window points
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  ///< never shown (tests)
    bool gles = false;    ///< ask for OpenGL ES 3.0 first, the context a phone gets
};

class Window {
public:
    /// Opens the window with an OpenGL 3.3 core context, or GLES 3.0 where there is none
    /// (the other way round with desc.gles); an error when neither can be had.
    static Result<std::unique_ptr<Window>> Open(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending platform event (see the class comment) and hands each to the
    /// listeners. Call once per frame, before input is read. Minimised, it first waits up to
    /// kBackgroundWaitMs for an event, so held frames do not spin.
    void PumpEvents(World& world);
    /// Shows the frame drawn into the back buffer.
    void Present();

    /// The framebuffer drawn into, pixels.
    Vec2 DrawableSize() const;
    /// Framebuffer pixels per window point (above 1 on high-DPI displays).
    float PixelsPerPoint() const;

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    static constexpr int kBackgroundWaitMs = 100;

    /// Minimised: the world has been told it is in the background.
    bool IsInBackground() const { return minimised_; }

    /// Every platform event, after the window's own handling (input backends listen here).
    /// Returns an id for RemoveEventListener.
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int id);
    /// Sees every event after the window's own handling and before the listeners; returning
    /// true keeps the event from them (an overlay that takes the pointer and keys over it).
    /// One filter at a time; an empty function removes it.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
        filter_ = std::move(filter);
    }

    SDL_Window* Handle() const { return window_; }

    /// Applies one event (PumpEvents calls it for each; tests feed events directly).
    void HandleEvent(const SDL_Event& event, World& world);

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
    bool minimised_ = false;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners_;
    std::function<bool(const SDL_Event&)> filter_;
};

}  // namespace engine
