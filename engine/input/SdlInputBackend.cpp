#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <optional>

#include "engine/input/InputEvents.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
    // The ranges work by offset because both enums list these keys in the same unbroken order: the
    // scancode for D is A + 3, and so is Key::D.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL puts 0 after 9 while Key puts Alpha0 before Alpha1, so only 1 to 9 can be shifted as a
    // block (3 gives Alpha1 + 2, which is Alpha3). 0 has its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back button
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            // Keys without a Key value yield nothing, and Handle then drops the event.
            return std::nullopt;
    }
}

std::optional<MouseButton> ButtonOf(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Returns the pointer id of a finger, which is its slot plus kFirstFinger, so ids stay small and
// are reused after release. With claim set, an unknown finger takes the first free slot; without
// it, the answer is -1.
int SdlInputBackend::FingerPointer(int64_t fingerId, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i) {
        // The used flag has to be checked too, as a freed slot still holds its old finger id.
        if (fingerUsed_[i] && fingers_[i] == fingerId) {
            return kFirstFinger + i;
        }
    }
    for (int i = 0; claim && i < kMaxFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return kFirstFinger + i;
        }
    }
    return -1;  // unknown finger, or more fingers than we follow
}

void SdlInputBackend::Handle(const SDL_Event& event) {
    const float perPoint = screen_ ? screen_->PixelsPerPoint() : 1.0f;
    const Vec2 screenSize = screen_ ? screen_->Size() : Vec2(1920.0f, 1080.0f);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                sink_.PointerMove(kMousePointer, Vec2(event.motion.x, event.motion.y) * perPoint);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::optional<MouseButton> button = ButtonOf(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || !button) {
                break;  // touches arrive as finger events of their own
            }
            const Vec2 p = Vec2(event.button.x, event.button.y) * perPoint;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                sink_.PointerDown(kMousePointer, p, *button);
            } else {
                sink_.PointerUp(kMousePointer, p, *button);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int pointer = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (pointer < 0) {
                break;
            }
            const Vec2 p = Vec2(event.tfinger.x, event.tfinger.y) * screenSize;
            if (event.type == SDL_FINGERDOWN) {
                sink_.PointerDown(pointer, p, MouseButton::Left);
            } else if (event.type == SDL_FINGERMOTION) {
                sink_.PointerMove(pointer, p);
            } else {
                fingerUsed_[pointer - kFirstFinger] = false;
                sink_.PointerUp(pointer, p, MouseButton::Left);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::optional<Key> key = KeyOf(event.key.keysym.scancode)) {
                if (event.type == SDL_KEYUP) {
                    sink_.KeyUp(*key);
                } else if (event.key.repeat == 0) {
                    sink_.KeyDown(*key);
                }
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                sink_.FocusLost();
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
