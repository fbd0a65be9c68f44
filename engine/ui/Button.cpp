#include "engine/ui/Button.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick_);
    t.Field("interactable", &Button::interactable_);
    t.Operation(kClick, &Button::Click);
}

void Button::Click() {
    calls_.Call(*this, onClick_, {});
}

float Button::Shade() const {
    return !interactable_ ? 0.6f : IsPressed() ? 0.8f : 1.0f;
}

void Button::OnStart() {
    // Checked at start, so a misnamed operation shows when the scene loads, not when played.
    calls_.Check(*this, onClick_);
}

void Button::OnDisable() {
    pressCount_ = 0;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable_) {
        ++pressCount_;
    }
}

void Button::OnPointerUp(const PointerEvent&, bool inside) {
    if (pressCount_ == 0) {
        return;  // pressed while not interactable
    }
    --pressCount_;
    if (inside && interactable_ && IsLive()) {
        Click();
    }
}

}  // namespace engine
