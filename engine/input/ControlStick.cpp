/*
 * Converts a pointer's distance from the widget's centre into a stick value for the Controls and
 * moves the knob to match.
 */
#include "engine/input/ControlStick.h"

#include <glm/geometric.hpp>

#include "engine/input/Controls.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace engine {

void ControlStick::Reflect(TypeBuilder<ControlStick>& t) {
    t.Field("radius", &ControlStick::radius);
    t.Field("knob", &ControlStick::knob_);
}

void ControlStick::Follow(const PointerEvent& e) {
    if (e.screenScale <= 0.0f) {
        return;
    }
    Set((e.position - e.box.Center()) / e.screenScale);
}

void ControlStick::Set(Vec2 offsetReference) {
    const float r = radius > 0.0f ? radius : 1.0f;
    const float length = glm::length(offsetReference);
    // With radius 100, an offset of (300, -400) has length 500 and shrinks to (60, -80), giving
    // the value (0.6, 0.8): y flips because screen y points down.
    if (length > r) {
        offsetReference *= r / length;
    }
    value_ = Vec2(offsetReference.x, -offsetReference.y) / r;
    if (UiRect* knob = knob_.Get()) {
        knob->position = offsetReference;
    }
    if (Controls* controls = World().Service<Controls>()) {
        controls->SetStick(value_);
    }
}

}  // namespace engine
