#pragma once
// An on/off switch: a press released over it flips isOn, shows or hides its checkmark
// object and calls the onValueChanged bindings with the new state (true or false) unless a
// binding gives its own argument. Owned by its GameObject.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/OperationBinding.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBindings.h"

namespace engine {

class Toggle final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Toggle";
    static void Reflect(TypeBuilder<Toggle>& t);

    bool IsOn() const { return isOn_; }
    /// Calls the bindings when the state changes.
    void SetIsOn(bool on);
    bool IsInteractable() const { return interactable_; }

    std::vector<OperationBinding>& OnValueChanged() { return onValueChanged_; }

    void OnStart() override;
    void OnEnable() override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;

private:
    bool isOn_ = false;
    bool interactable_ = true;
    WeakRef<GameObject> checkmark_;
    std::vector<OperationBinding> onValueChanged_;
    UiBindings calls_{"onValueChanged", ParamKind::Bool};
};

}  // namespace engine
