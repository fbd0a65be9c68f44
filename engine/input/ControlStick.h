#pragma once
// The on-screen virtual stick: a UI widget that turns a drag away from its centre into the
// Controls' axes "Horizontal" and "Vertical" (-1..1, up positive), moving its knob with the
// finger and springing back on release. One stick per screen. Owned by its GameObject.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UiRect;

class ControlStick final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "ControlStick";
    static void Reflect(TypeBuilder<ControlStick>& t);

    /// How far the knob travels from the centre for a full deflection, reference pixels.
    float radius = 100.0f;

    Vec2 Value() const { return value_; }

    void OnDisable() override { Set(Vec2(0.0f)); }
    void OnPointerDown(const PointerEvent& e) override { Follow(e); }
    void OnPointerDrag(const PointerEvent& e) override { Follow(e); }
    void OnPointerUp(const PointerEvent&, bool) override { Set(Vec2(0.0f)); }

private:
    void Follow(const PointerEvent& e);
    void Set(Vec2 offsetReference);

    WeakRef<UiRect> knob_;
    Vec2 value_{0.0f};
};

}  // namespace engine
