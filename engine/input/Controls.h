#pragma once
// The on-screen controls, polled per frame: virtual buttons by name (the fire button is
// "Fire1"), the swipe axes "Mouse X"/"Mouse Y" and the stick axes "Horizontal"/"Vertical"
// (the virtual stick, plus WASD and the arrows on a desktop). Fed by the control widgets
// (ControlButton, SwipeArea, ControlStick) and by input scripts; kept apart from the
// platform Input. While the input is captured (InputCapture) every query reads as nothing
// pressed. Owned by the InputSystem and published as the world service Controls.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ReportedNames.h"
#include "engine/input/ButtonState.h"
#include "engine/input/Key.h"

namespace engine {

class ControlButton;
class Input;

class Controls {
public:
    /// "Mouse X"/"Mouse Y" per reference-canvas pixel swiped: at the default aim sensitivity
    /// of 0.05 degrees per unit, a swipe across half the canvas (960 px) turns the view 40°.
    static constexpr float kSwipeAxisPerPixel = 40.0f / (0.05f * 960.0f);

    /// A button no control has pressed yet reads as not held.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// "Mouse X" (swipe right positive), "Mouse Y" (swipe up positive): this frame's swipe;
    /// "Horizontal", "Vertical": -1..1. Another name is logged once and reads 0.
    float GetAxis(std::string_view name) const;

    // ---- fed by the control widgets, input scripts and the InputSystem ----
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    /// A swipe this frame, reference-canvas pixels in screen directions (+y down).
    void AddSwipe(Vec2 referencePixels) { swipe_ += referencePixels; }
    /// The virtual stick, each axis -1..1, +y up.
    void SetStick(Vec2 value) { stick_ = value; }
    Vec2 Stick() const { return stick_; }

    /// Control buttons with a keyboard key register while live, so the key presses them.
    void AddKeyedButton(ControlButton& button);
    void RemoveKeyedButton(ControlButton& button);
    void KeyDown(Key key);
    void KeyUp(Key key);

    void NewFrame();
    /// After the frame's events: the desktop keys' part of the stick axes.
    void ReadKeys(const Input& input);
    void ReleaseAll();
    /// Captured: queries read nothing. Let go: what is still held stays unseen until released,
    /// and this frame's edges and swipe so far are dropped.
    void SetCaptured(bool captured);

private:
    struct Named {
        std::string name;
        ButtonState state;
    };
    const ButtonState* Find(std::string_view name) const;
    ButtonState& FindOrAdd(std::string_view name);

    std::vector<Named> buttons_;
    std::vector<ControlButton*> keyed_;  // live control buttons with a key; they unregister
    Vec2 swipe_{0.0f};
    Vec2 stick_{0.0f};
    Vec2 keys_{0.0f};
    bool captured_ = false;
    mutable ReportedNames unknownAxesReported_;
};

}  // namespace engine
