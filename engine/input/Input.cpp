#include "engine/input/Input.h"

#include "engine/core/Log.h"

namespace engine {

bool Input::GetMouseButton(int button) const {
    const ButtonState* b = Mouse(button);
    return b && b->Held();
}
bool Input::GetMouseButtonDown(int button) const {
    const ButtonState* b = Mouse(button);
    return b && b->Down();
}
bool Input::GetMouseButtonUp(int button) const {
    const ButtonState* b = Mouse(button);
    return b && b->Up();
}

// An index out of range gives null, which the three mouse queries read as false without logging.
const ButtonState* Input::Mouse(int button) const {
    return button >= 0 && button < static_cast<int>(mouse_.size())
               ? &Seen(mouse_[static_cast<size_t>(button)])
               : nullptr;
}

const ButtonState* Input::Button(std::string_view name) const {
    if (name == "Fire1") {
        return &Seen(fire1_);
    }
    if (name == "Fire2") {
        return &Seen(fire2_);
    }
    ReportUnknown("button", name);
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const ButtonState* b = Button(name);
    return b && b->Held();
}
bool Input::GetButtonDown(std::string_view name) const {
    const ButtonState* b = Button(name);
    return b && b->Down();
}
bool Input::GetButtonUp(std::string_view name) const {
    const ButtonState* b = Button(name);
    return b && b->Up();
}

void Input::ReportUnknown(const char* what, std::string_view name) const {
    // Game code names buttons and axes by string: say which name is wrong, but only once,
    // since the same poll repeats every frame.
    if (unknownNamesReported_.First(name)) {
        Log::ErrorF(
            "Input: no {} named \"{}\" (platform input has Fire1, Fire2, Mouse X, "
            "Mouse Y)",
            what, name);
    }
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") {
        return captured_ ? 0.0f : motion_.x;
    }
    if (name == "Mouse Y") {
        return captured_ ? 0.0f : motion_.y;
    }
    ReportUnknown("axis", name);
    return 0.0f;
}

void Input::NewFrame() {
    for (ButtonState& key : keys_) {
        key.NewFrame();
    }
    for (ButtonState& button : mouse_) {
        button.NewFrame();
    }
    fire1_.NewFrame();
    fire2_.NewFrame();
    motion_ = Vec2(0.0f);
}

void Input::PointerDown(int pointerId, Vec2 position, MouseButton button) {
    if (pointerId == kMousePointer) {
        // Tracked apart from mouse_, because a finger may hold the left button's state at the same
        // time as the real mouse button.
        bool& down = mouseDown_[static_cast<size_t>(button)];
        if (down) {
            return;  // one mouse button cannot go down twice
        }
        down = true;
    } else if (primaryTouch_ >= 0) {
        return;
    } else {
        // The first finger down stands in for the left mouse button until it lifts.
        primaryTouch_ = pointerId;
        button = MouseButton::Left;
    }
    // Set without adding motion, so a finger landing far from the last position causes no jump in
    // the axes.
    mousePosition_ = position;
    hasPosition_ = true;
    mouse_[static_cast<size_t>(button)].Press();
    if (button == MouseButton::Left) {
        fire1_.Press();
    } else if (button == MouseButton::Right) {
        fire2_.Press();
    }
}

void Input::PointerMove(int pointerId, Vec2 position, float screenHeight) {
    if (pointerId != kMousePointer && pointerId != primaryTouch_) {
        return;
    }
    // Scales motion to a screen 1080 pixels high: 100 pixels on a 2160-pixel screen count as 50.
    // Without a valid height, pixels count as they are.
    const float perPixel =
        screenHeight > 0.0f ? kPointerAxisPerPixel * 1080.0f / screenHeight : kPointerAxisPerPixel;
    // The first position ever reported is where the pointer starts, not a motion.
    const Vec2 delta = hasPosition_ ? position - mousePosition_ : Vec2(0.0f);
    // Several moves in one frame add up; y is flipped so that moving up is positive.
    motion_ += Vec2(delta.x, -delta.y) * perPixel;
    mousePosition_ = position;
    hasPosition_ = true;
}

void Input::PointerUp(int pointerId, Vec2 position, MouseButton button) {
    if (pointerId == kMousePointer) {
        bool& down = mouseDown_[static_cast<size_t>(button)];
        if (!down) {
            return;
        }
        down = false;
    } else if (pointerId == primaryTouch_) {
        primaryTouch_ = -1;
        button = MouseButton::Left;
    } else {
        return;
    }
    mousePosition_ = position;
    mouse_[static_cast<size_t>(button)].Release();
    if (button == MouseButton::Left) {
        fire1_.Release();
    } else if (button == MouseButton::Right) {
        fire2_.Release();
    }
}

bool Input::KeyDown(Key key) {
    // Holding also sees a swallowed key, where Held would read false. A key repeat would then add
    // a second holder, and the single release would leave the key stuck down.
    if (keys_[Index(key)].Holding()) {
        return false;  // a key held down goes down once
    }
    keys_[Index(key)].Press();
    if (key == Key::LeftCtrl) {
        fire1_.Press();
    }
    return true;
}

bool Input::KeyUp(Key key) {
    if (!keys_[Index(key)].Holding()) {
        return false;  // a release whose press came before focus, or was already let go
    }
    keys_[Index(key)].Release();
    // Reached only after a matching press, so it gives back the one hold KeyDown took and leaves a
    // mouse button's hold on Fire1 alone.
    if (key == Key::LeftCtrl) {
        fire1_.Release();
    }
    return true;
}

void Input::ReleaseAll() {
    for (ButtonState& key : keys_) {
        key.ReleaseAll();
    }
    for (ButtonState& button : mouse_) {
        button.ReleaseAll();
    }
    fire1_.ReleaseAll();
    fire2_.ReleaseAll();
    // Left set, these flags would make PointerDown ignore the next press. With them and
    // primaryTouch_ reset, a late lift is ignored by PointerUp.
    mouseDown_.fill(false);
    primaryTouch_ = -1;
}

void Input::SetCaptured(bool captured) {
    if (captured_ && !captured) {
        for (ButtonState& key : keys_) {
            key.Swallow();
        }
        for (ButtonState& button : mouse_) {
            button.Swallow();
        }
        fire1_.Swallow();
        fire2_.Swallow();
        motion_ = Vec2(0.0f);
    }
    captured_ = captured;
}

}  // namespace engine
