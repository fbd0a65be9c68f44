#pragma once
// Small helpers for the level flow's scene references, which the scene data may leave unset:
// showing or hiding an object and setting a label's text do nothing when the target is gone.

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace game {

inline void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

inline void SetLabelText(const engine::WeakRef<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) {
        l->SetText(text);
    }
}

}  // namespace game
