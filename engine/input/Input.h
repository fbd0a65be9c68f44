#pragma once
// The platform's own input, polled per frame: keyboard keys, the pointer (position, motion
// as the axes "Mouse X"/"Mouse Y", buttons 0 left, 1 right, 2 middle; the first finger of a
// touch acts as button 0), the buttons "Fire1" (left mouse button or left Ctrl) and "Fire2"
// (right mouse button), and the back key (Escape; the system back button on a phone). Kept
// apart from the on-screen Controls: a press of one is never seen by the other. Owned by
// the InputSystem and published as the world service Input. While the input is captured
// (InputCapture) every query reads as nothing pressed and no motion. Main thread.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/ReportedNames.h"
#include "engine/input/ButtonState.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Key.h"

namespace engine {

class Input {
public:
    /// Axis units per screen pixel of pointer motion, for a 1080-pixel-high screen (the
    /// motion is scaled to that height first, so the axes read alike on every screen).
    static constexpr float kPointerAxisPerPixel = 0.1f;

    bool GetKey(Key key) const { return Seen(keys_[Index(key)]).Held(); }
    bool GetKeyDown(Key key) const { return Seen(keys_[Index(key)]).Down(); }
    bool GetKeyUp(Key key) const { return Seen(keys_[Index(key)]).Up(); }

    /// 0 left (or a touch), 1 right, 2 middle; any other number reads false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    /// "Fire1" or "Fire2"; another name is logged once and reads false.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    /// "Mouse X" (right positive) or "Mouse Y" (up positive): the pointer's motion this frame;
    /// another name is logged once and reads 0.
    float GetAxis(std::string_view name) const;
    /// The back key went down this frame (the game quits on it). A dialog's capture leaves it
    /// to the game; a full-screen cover's takes it too.
    bool GetBackKeyDown() const { return !backKeyCaptured_ && keys_[Index(Key::Escape)].Down(); }

    // ---- fed by the InputSystem ----
    void NewFrame();
    void PointerDown(int pointerId, Vec2 position, MouseButton button);
    void PointerMove(int pointerId, Vec2 position, float screenHeight);
    void PointerUp(int pointerId, Vec2 position, MouseButton button);
    /// False when the key was already down (or already up): nothing changed.
    bool KeyDown(Key key);
    bool KeyUp(Key key);
    void ReleaseAll();
    /// Captured: queries read nothing. Let go: what is still held stays unseen until released,
    /// and this frame's edges and motion so far are dropped.
    void SetCaptured(bool captured);
    /// Captured: GetBackKeyDown reads false (only the capture's holder sees the key).
    void SetBackKeyCaptured(bool captured) { backKeyCaptured_ = captured; }
    /// The back key's own state, captured or not: for the holder of the capture.
    bool BackKeyWentDown() const { return keys_[Index(Key::Escape)].Down(); }

private:
    static inline const ButtonState kNothing{};

    static size_t Index(Key key) { return static_cast<size_t>(key); }
    const ButtonState& Seen(const ButtonState& b) const { return captured_ ? kNothing : b; }
    const ButtonState* Button(std::string_view name) const;
    const ButtonState* Mouse(int button) const;
    /// Logs a name game code asked for that the platform input has not, once per name.
    void ReportUnknown(const char* what, std::string_view name) const;

    std::array<ButtonState, kKeyCount> keys_{};
    std::array<ButtonState, 3> mouse_{};  // held by the mouse and by the first finger
    std::array<bool, 3> mouseDown_{};     // the mouse's own buttons
    ButtonState fire1_;
    ButtonState fire2_;
    Vec2 mousePosition_{0.0f};
    Vec2 motion_{0.0f};  // axis units this frame, y up
    bool hasPosition_ = false;
    int primaryTouch_ = -1;
    bool captured_ = false;
    bool backKeyCaptured_ = false;
    mutable ReportedNames unknownNamesReported_;
};

}  // namespace engine
