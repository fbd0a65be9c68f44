/*
 * Turns pointers and an optional key into holds on one named button of the Controls. Each press
 * sent there is counted here, in pointerHolds_ or keyHeld_, so that exactly as many releases
 * follow. OnCreate resolves the key, and OnEnable and OnDisable register the button for it only if
 * that succeeded.
 */
#include "engine/input/ControlButton.h"

#include "engine/core/Log.h"
#include "engine/input/Controls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void ControlButton::Reflect(TypeBuilder<ControlButton>& t) {
    t.Field("buttonName", &ControlButton::buttonName_);
    t.Field("key", &ControlButton::keyName_);
}

// Null when the world has no Controls; the callers then still update their own counts.
Controls* ControlButton::Target() const {
    return World().Service<Controls>();
}

void ControlButton::OnCreate() {
    if (keyName_.empty()) {
        return;
    }
    key_ = KeyFromName(keyName_);
    if (!key_) {
        Log::ErrorF("{}: ControlButton field \"key\": no key named \"{}\"; no key presses it",
                    Owner().Path(), keyName_);
    } else if (*key_ == Key::Escape) {
        // Escape is the back key, and the game quits on it: it must never pause or close.
        Log::ErrorF("{}: ControlButton field \"key\": Escape is the back key; no key presses it",
                    Owner().Path());
        key_.reset();
    }
}

void ControlButton::OnEnable() {
    if (Controls* controls = Target(); controls && key_) {
        controls->AddKeyedButton(*this);
    }
}

void ControlButton::OnDisable() {
    Controls* controls = Target();
    if (controls && key_) {
        controls->RemoveKeyedButton(*this);
    }
    // A hidden button cannot stay held: let go of whatever holds it.
    const int holds = pointerHolds_ + (keyHeld_ ? 1 : 0);
    // Cleared so that a pointer lifting later finds no hold in OnPointerUp and does not release a
    // second time. Two fingers and the key make three holds, hence three releases below.
    pointerHolds_ = 0;
    keyHeld_ = false;
    for (int i = 0; controls && i < holds; ++i) {
        controls->ReleaseButton(buttonName_);
    }
}

void ControlButton::KeyPressed() {
    // A repeated press must not add a second hold, since KeyReleased gives back just one.
    if (keyHeld_) {
        return;
    }
    keyHeld_ = true;
    if (Controls* controls = Target()) {
        controls->PressButton(buttonName_);
    }
}

void ControlButton::KeyReleased() {
    if (!keyHeld_) {
        return;
    }
    keyHeld_ = false;
    if (Controls* controls = Target()) {
        controls->ReleaseButton(buttonName_);
    }
}

void ControlButton::OnPointerDown(const PointerEvent&) {
    ++pointerHolds_;
    if (Controls* controls = Target()) {
        controls->PressButton(buttonName_);
    }
}

void ControlButton::OnPointerUp(const PointerEvent&, bool) {
    if (pointerHolds_ == 0) {
        return;  // already let go when it was hidden
    }
    --pointerHolds_;
    if (Controls* controls = Target()) {
        controls->ReleaseButton(buttonName_);
    }
}

}  // namespace engine
