#pragma once
// A horizontal value slider: dragging across its box sets a value between min and max
// (whole numbers if asked), shown by stretching a fill rect and moving a handle rect; each
// change calls the onValueChanged bindings with the new value (a float) unless a binding
// gives its own argument. Owned by its GameObject.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/OperationBinding.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBindings.h"

namespace engine {

class UiRect;

class Slider final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Slider";
    static void Reflect(TypeBuilder<Slider>& t);

    float Value() const { return value_; }
    /// Clamped to min..max (rounded when whole numbers); calls the bindings when it changes.
    void SetValue(float value);
    /// As SetValue, without calling the bindings.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    /// A new range; the value is clamped into it (and the bindings called if that moves it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    /// 0..1 along the range (0 when the range is empty).
    float NormalizedValue() const;
    bool IsInteractable() const { return interactable_; }

    std::vector<OperationBinding>& OnValueChanged() { return onValueChanged_; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    float Clamped(float value) const;
    void Apply(float value, bool notify);
    void ApplyFromPointer(const PointerEvent& e);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    WeakRef<UiRect> fill_;
    WeakRef<UiRect> handle_;
    std::vector<OperationBinding> onValueChanged_;
    UiBindings calls_{"onValueChanged", ParamKind::Float};
};

}  // namespace engine
