// SDL events become input events in framebuffer pixels; mouse events that SDL makes up from
// touches, key repeats and unmapped keys are dropped.

#include <SDL.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

struct Recorder final : InputEvents {
    void PointerDown(int id, Vec2 p, MouseButton b) override { Add("down", id, p, int(b)); }
    void PointerMove(int id, Vec2 p) override { Add("move", id, p, 0); }
    void PointerUp(int id, Vec2 p, MouseButton b) override { Add("up", id, p, int(b)); }
    void KeyDown(Key k) override { lines.push_back("key " + std::string(KeyName(k))); }
    void KeyUp(Key k) override { lines.push_back("keyup " + std::string(KeyName(k))); }
    void FocusLost() override { lines.push_back("focus lost"); }
    void Add(const char* what, int id, Vec2 p, int button) {
        lines.push_back(fmt::format("{} {} {},{} b{}", what, id, p.x, p.y, button));
    }
    std::vector<std::string> lines;
};

// SDL_Event is a union, so it is zeroed before the fields of one event kind are filled in. A which
// of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInputBackendTest, TranslatesPointersKeysAndFocus) {
    Recorder sink;
    Screen screen;
    // Mouse positions are in points and get doubled: 100,50 becomes 200,100. Finger fractions are
    // multiplied by the framebuffer size: 0.5,0.25 becomes 1280,360.
    screen.Set(Vec2(2560, 1440), 2.0f);  // a high-DPI window of 1280x720 points
    SdlInputBackend backend(sink, &screen);

    backend.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
    backend.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
    backend.Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f));
    backend.Handle(Finger(SDL_FINGERDOWN, 778, 0.0f, 1.0f));
    // The release frees pointer id 1 while finger 778 keeps id 2, so an id stays fixed for as long
    // as its finger is down.
    backend.Handle(Finger(SDL_FINGERUP, 777, 0.5f, 0.5f));
    backend.Handle(Finger(SDL_FINGERDOWN, 779, 1.0f, 0.0f));  // takes the freed pointer id
    backend.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    backend.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    // The system's back button arrives as Escape, so the game has one back key on each platform.
    backend.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    backend.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN));
    // A release is passed on even though no press of that key came before it.
    backend.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LCTRL));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.Handle(focus);

    // Twelve events go in and nine lines come out: the mouse press made from a touch, the repeated
    // W and PrintScreen leave none.
    const std::vector<std::string> expected = {
        "down 0 200,100 b1", "down 1 1280,360 b0", "down 2 0,1440 b0",
        "up 1 1280,720 b0",  "down 1 2560,0 b0",   "key W",
        "key Escape",        "keyup LeftCtrl",     "focus lost",
    };
    EXPECT_EQ(sink.lines, expected);
}

}  // namespace
}  // namespace engine
