/*
 * Counts the presses held on the widget and, while there are some, feeds their drags to Controls
 * as swipes.
 */
#include "engine/input/SwipeArea.h"

#include "engine/input/Controls.h"
#include "engine/scene/World.h"

namespace engine {

void SwipeArea::OnPointerDown(const PointerEvent&) {
    ++pointers_;
}

void SwipeArea::OnPointerDrag(const PointerEvent& e) {
    Controls* controls = World().Service<Controls>();
    // Dividing by the screen scale needs it above zero.
    if (controls && pointers_ > 0 && IsLive() && e.screenScale > 0.0f) {
        controls->AddSwipe(e.delta / e.screenScale);
    }
}

void SwipeArea::OnPointerUp(const PointerEvent&, bool) {
    if (pointers_ > 0) {
        --pointers_;
    }
}

}  // namespace engine
