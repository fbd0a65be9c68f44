#include "engine/window/Window.h"

#include <algorithm>
#include <iterator>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* name;
};

constexpr ContextRequest kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowDesc& desc) {
    // With no X or Wayland display SDL falls back to a driver that shows nothing, and the game
    // would play on unseen. Such a driver is only used when asked for by name (tests, benchmarks).
    const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") || SDL_GetHint(SDL_HINT_VIDEODRIVER);
#if defined(__linux__)
    const auto unset = [](const char* name) {
        const char* value = SDL_getenv(name);
        return !value || !*value;
    };
    if (!driverAsked && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        return Error{"no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Error{fmt::format("cannot start SDL video: {}", SDL_GetError())};
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{fmt::format(
            "no display to show a window on (SDL found only its \"{}\" driver)", driver)};
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string failures;
    for (size_t i = 0; i < std::size(kContexts); ++i) {
        const ContextRequest& request = kContexts[desc.gles ? std::size(kContexts) - 1 - i : i];
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window =
            SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             desc.width, desc.height, flags);
        if (!window) {
            failures += fmt::format(" {}: {};", request.name, SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            failures += fmt::format(" {}: {};", request.name, SDL_GetError());
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
        SDL_SetWindowMinimumSize(window, 320, 180);
        Log::InfoF("window: {} context on the \"{}\" video driver", request.name,
                   SDL_GetCurrentVideoDriver());
        return std::unique_ptr<Window>(new Window(window, context));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Error{"cannot open a window with an OpenGL context:" + failures};
}

Window::~Window() {
    // The reverse of the order in Open: the context belongs to the window, and both need the video
    // subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::PumpEvents(World& world) {
    SDL_Event event;
    // The wait takes one event off the queue, so it is handled here before the loop drains the
    // rest.
    if (minimised_ && SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) {
        HandleEvent(event, world);
    }
    while (SDL_PollEvent(&event)) {
        HandleEvent(event, world);
    }
}

void Window::HandleEvent(const SDL_Event& event, World& world) {
    // Kept to compare after the switch, so a second minimise event in a row does not notify the
    // world twice.
    const bool wasMinimised = minimised_;
    switch (event.type) {
        case SDL_QUIT:
            world.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    world.Quit();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding F11 toggles once.
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
                SetFullscreen(!IsFullscreen());
            }
            break;
        default:
            break;
    }
    // The world hears of changes only (a restore after a maximise is none).
    if (minimised_ != wasMinimised) {
        world.NotifyApplicationPause(minimised_);
    }
    // By now quitting, F11 and the pause notice have taken effect, so a filter can't hold them
    // back.
    if (filter_ && filter_(event)) {
        return;
    }
    // Listeners run in the order they were added. One must not add or remove listeners while it
    // runs, since that would invalidate this loop's iterators.
    for (auto& [id, listener] : listeners_) {
        listener(event);
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

Vec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

float Window::PixelsPerPoint() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // 2560 pixels across 1280 points give 2; a width of 0 gives 1 rather than a division by zero.
    return w > 0 ? DrawableSize().x / static_cast<float>(w) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::WarningF("window: cannot switch fullscreen {}: {}", fullscreen ? "on" : "off",
                      SDL_GetError());
    }
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    // Ids count up from 1 and aren't reused after a removal, so an old id can't remove a newer
    // listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
