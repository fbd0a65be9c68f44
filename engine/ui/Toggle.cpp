#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_);
    t.Field("interactable", &Toggle::interactable_);
    t.Field("checkmark", &Toggle::checkmark_);
    t.Field("onValueChanged", &Toggle::onValueChanged_);
    t.Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (GameObject* mark = checkmark_.Get()) {
        mark->SetActive(isOn_);
    }
    if (changed) {
        calls_.Call(*this, onValueChanged_, isOn_);
    }
}

void Toggle::OnStart() {
    calls_.Check(*this, onValueChanged_);
}

void Toggle::OnEnable() {
    // Shows the loaded state without calling the bindings.
    if (GameObject* mark = checkmark_.Get()) {
        mark->SetActive(isOn_);
    }
}

void Toggle::OnPointerUp(const PointerEvent&, bool inside) {
    // A press dragged off and released outside changes nothing.
    if (inside && interactable_ && IsLive()) {
        SetIsOn(!isOn_);
    }
}

}  // namespace engine
