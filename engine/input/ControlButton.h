#pragma once
// An on-screen control button ("Fire1"): a UI widget that holds its virtual button of the
// Controls while a pointer is down on it, and releases it when that pointer lifts, wherever.
// A keyboard key may press it too while it is live (Space for the fire button on a
// desktop). Owned by its GameObject.

#include <optional>
#include <string>

#include "engine/input/Key.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Controls;

class ControlButton final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "ControlButton";
    static void Reflect(TypeBuilder<ControlButton>& t);

    /// The virtual button it holds.
    const std::string& ButtonName() const { return buttonName_; }
    /// The key that presses it, if any.
    std::optional<Key> BoundKey() const { return key_; }
    bool IsPressed() const { return pointerHolds_ > 0 || keyHeld_; }

    // ---- called by Controls ----
    void KeyPressed();
    void KeyReleased();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    float Shade() const override { return IsPressed() ? 0.8f : 1.0f; }

private:
    Controls* Target() const;

    std::string buttonName_ = "Fire1";
    std::string keyName_;
    std::optional<Key> key_;
    int pointerHolds_ = 0;
    bool keyHeld_ = false;
};

}  // namespace engine
