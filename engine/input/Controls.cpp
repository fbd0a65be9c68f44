#include "engine/input/Controls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/ControlButton.h"
#include "engine/input/Input.h"

namespace engine {

const ButtonState* Controls::Find(std::string_view name) const {
    for (const Named& b : buttons_) {
        if (b.name == name) {
            return &b.state;
        }
    }
    return nullptr;
}

ButtonState& Controls::FindOrAdd(std::string_view name) {
    for (Named& b : buttons_) {
        if (b.name == name) {
            return b.state;
        }
    }
    // Adding may move the entries, so a reference returned earlier must not be kept across this
    // call.
    buttons_.push_back({std::string(name), {}});
    return buttons_.back().state;
}

bool Controls::GetButton(std::string_view name) const {
    const ButtonState* b = Find(name);
    return b && !captured_ && b->Held();
}
bool Controls::GetButtonDown(std::string_view name) const {
    const ButtonState* b = Find(name);
    return b && !captured_ && b->Down();
}
bool Controls::GetButtonUp(std::string_view name) const {
    const ButtonState* b = Find(name);
    return b && !captured_ && b->Up();
}

float Controls::GetAxis(std::string_view name) const {
    if (captured_ &&
        (name == "Mouse X" || name == "Mouse Y" || name == "Horizontal" || name == "Vertical")) {
        return 0.0f;
    }
    if (name == "Mouse X") {
        return swipe_.x * kSwipeAxisPerPixel;
    }
    if (name == "Mouse Y") {
        return -swipe_.y * kSwipeAxisPerPixel;
    }
    if (name == "Horizontal") {
        return std::clamp(stick_.x + keys_.x, -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        return std::clamp(stick_.y + keys_.y, -1.0f, 1.0f);
    }
    if (unknownAxesReported_.First(name)) {
        Log::ErrorF("Controls: no axis named \"{}\" (Mouse X, Mouse Y, Horizontal, Vertical)",
                    name);
    }
    return 0.0f;
}

void Controls::PressButton(std::string_view name) {
    FindOrAdd(name).Press();
}

void Controls::ReleaseButton(std::string_view name) {
    FindOrAdd(name).Release();
}

void Controls::AddKeyedButton(ControlButton& button) {
    // A duplicate entry would deliver each key press to the button twice.
    if (std::find(keyed_.begin(), keyed_.end(), &button) == keyed_.end()) {
        keyed_.push_back(&button);
    }
}

void Controls::RemoveKeyedButton(ControlButton& button) {
    std::erase(keyed_, &button);
}

void Controls::KeyDown(Key key) {
    // By index: a press may run game code that hides or shows control buttons.
    for (size_t i = 0; i < keyed_.size(); ++i) {
        if (keyed_[i]->BoundKey() == key) {
            keyed_[i]->KeyPressed();
        }
    }
}

void Controls::KeyUp(Key key) {
    for (size_t i = 0; i < keyed_.size(); ++i) {
        if (keyed_[i]->BoundKey() == key) {
            keyed_[i]->KeyReleased();
        }
    }
}

void Controls::NewFrame() {
    for (Named& b : buttons_) {
        b.state.NewFrame();
    }
    swipe_ = Vec2(0.0f);
}

void Controls::ReadKeys(const Input& input) {
    const auto held = [&](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
    // Opposite keys cancel out, so A and D together give 0.
    keys_.x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    keys_.y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
}

void Controls::ReleaseAll() {
    // Clears each button's keyHeld_; left set, it would make the next KeyPressed return early.
    for (size_t i = 0; i < keyed_.size(); ++i) {
        keyed_[i]->KeyReleased();
    }
    for (Named& b : buttons_) {
        b.state.ReleaseAll();
    }
    stick_ = Vec2(0.0f);
    keys_ = Vec2(0.0f);
}

void Controls::SetCaptured(bool captured) {
    // Acts only when capture ends. The stick is kept, so one still pushed counts again
    // immediately.
    if (captured_ && !captured) {
        for (Named& b : buttons_) {
            b.state.Swallow();
        }
        swipe_ = Vec2(0.0f);
    }
    captured_ = captured;
}

}  // namespace engine
