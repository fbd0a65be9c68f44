#pragma once
// A pressable widget: a press released over it calls its onClick bindings, operations named
// in scene data. While held it darkens the image on its object. Owned by its GameObject.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/OperationBinding.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBindings.h"

namespace engine {

class Button final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Button";
    static void Reflect(TypeBuilder<Button>& t);
    /// The message that clicks a button, as scene data and tests send it.
    static constexpr Message<> kClick{"Click"};

    /// Calls the onClick bindings, as a release over the button does.
    void Click();

    /// A non-interactable button ignores presses (they still stop at it) and draws dimmed.
    bool IsInteractable() const { return interactable_; }
    /// A pointer went down on the button and has not been released.
    bool IsPressed() const { return pressCount_ > 0; }

    std::vector<OperationBinding>& OnClick() { return onClick_; }

    void OnStart() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    float Shade() const override;

private:
    std::vector<OperationBinding> onClick_;
    bool interactable_ = true;
    int pressCount_ = 0;
    UiBindings calls_{"onClick", ParamKind::None};
};

}  // namespace engine
