// The window's own handling of platform events: closing quits, minimising or losing focus
// sends the world to the background once, restoring brings it back, F11 toggles fullscreen;
// every event also reaches the listeners, and the screen follows the framebuffer.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "tests/support/OffscreenVideo.h"

namespace engine {
namespace {

// Feeds hand-built SDL events to a hidden window and checks what reaches the world, the listeners
// and the screen. Each test gets a fresh window and a fresh world holding one object, whose
// component records every pause call. Most events go straight into HandleEvent, so no window
// manager has to produce them; one test goes through SDL's own queue instead. The recorder keeps
// order and repeats, so a doubled, missing or swapped notification gives a different list.
struct PauseRecorder : Component {
    static constexpr const char* kTypeName = "PauseRecorder";
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

// SDL_Event is a union, so type decides which member a reader may use. The rest stays zero,
// including the window id.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// Only the key code is filled in; scan code and modifiers stay zero. SDL sets repeat to a nonzero
// value while a key is held down.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseOffscreenVideo();
        types.Register<PauseRecorder>();
        world = std::make_unique<World>(types, WorldDesc{SHATTER_ASSETS_DIR});
        recorder = &world->CreateObject("Probe").AddComponent<PauseRecorder>();
        WindowDesc desc;
        desc.title = "Window test";
        desc.hidden = true;
        desc.vsync = false;
        window = test::OpenOrFail([&] { return Window::Open(desc); });
        ASSERT_NE(window, nullptr);
    }

    // Members are destroyed in reverse order: the window first, then the world, then the registry
    // the world was built with.
    TypeRegistry types;
    std::unique_ptr<World> world;
    // Not owned: it points at the component inside the world's object.
    PauseRecorder* recorder = nullptr;
    std::unique_ptr<Window> window;
};

// The cases share one window and world, so each must leave the window in the foreground for the
// next.
TEST_F(WindowTest, BackgroundAndForegroundReachComponentsOncePerChange) {
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> events;
        std::vector<bool> pauses;
    };
    const Case cases[] = {
        {"minimise, restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {true, false}},
        {"focus lost and gained is no trip to the background",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {}},
        {"minimise and lose focus, then both back",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false}},
        {"restored but still without focus is back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {true, false}},
        {"a maximise from minimised is back",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
         {true, false}},
        {"moves and resizes change nothing",
         {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared at the start, so calls caused by the previous case's clean-up are not counted
        // here.
        recorder->calls.clear();
        for (SDL_WindowEventID id : c.events) {
            window->HandleEvent(WindowEvent(id), *world);
        }
        EXPECT_EQ(recorder->calls, c.pauses);
        // Back to the foreground for the next case.
        window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), *world);
        // Restoring alone is not enough: one case ends with the focus still lost.
        window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), *world);
        EXPECT_FALSE(window->IsInBackground());
    }
    EXPECT_FALSE(world->IsQuitRequested());
}

TEST_F(WindowTest, CarriesTheTitleTheAppGivesIt) {
    EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Window test");
}

TEST_F(WindowTest, ClosingTheWindowQuits) {
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), *world);
    EXPECT_TRUE(world->IsQuitRequested());

    // The pump delivers SDL's own quit event the same way.
    World other(types, WorldDesc{SHATTER_ASSETS_DIR});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on failure.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PumpEvents(other);
    EXPECT_TRUE(other.IsQuitRequested());
}

TEST_F(WindowTest, F11TogglesFullscreenAndListenersSeeEveryEvent) {
    std::vector<uint32_t> seen;
    const int id = window->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    // The toggles are compared with the state at the start, whatever that is.
    const bool before = window->IsFullscreen();
    window->HandleEvent(KeyDown(SDLK_F11), *world);
    EXPECT_NE(window->IsFullscreen(), before);
    window->HandleEvent(KeyDown(SDLK_F11, true), *world);  // auto-repeat: no second toggle
    EXPECT_NE(window->IsFullscreen(), before);
    window->HandleEvent(KeyDown(SDLK_F11), *world);
    EXPECT_EQ(window->IsFullscreen(), before);
    // Listeners are told of the auto-repeat too: three key events, but only two toggles.
    EXPECT_EQ(seen.size(), 3u);

    window->RemoveEventListener(id);
    window->HandleEvent(KeyDown(SDLK_a), *world);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WindowTest, TheScreenFollowsTheFramebuffer) {
    Screen screen;
    WindowSystem system(*world, *window, screen);
    // The fixture sets no size, so this is the default one, already on the screen before the first
    // OnFrameBegin.
    EXPECT_EQ(screen.Size(), Vec2(1280, 720));
    SDL_SetWindowSize(window->Handle(), 960, 540);
    // No events are pumped after the resize, so the new size has to be picked up at the start of
    // the frame.
    system.OnFrameBegin();
    EXPECT_EQ(screen.Size(), window->DrawableSize());
    // The literal size also catches the case where window and screen agree on a wrong value.
    EXPECT_EQ(screen.Size(), Vec2(960, 540));
    EXPECT_FLOAT_EQ(screen.PixelsPerPoint(), 1.0f);
}

}  // namespace
}  // namespace engine
