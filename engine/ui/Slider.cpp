/*
 * Keeps one float inside a range and mirrors it onto two optional rects. Setters and pointer
 * events all end in Apply, which clamps, stores, updates the rects and only then calls the
 * bindings, so a binding that reads the slider sees the new value. OnCreate settles the loaded
 * range and value without calling a binding.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("value", &Slider::value_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("interactable", &Slider::interactable_);
    t.Field("fill", &Slider::fill_);
    t.Field("handle", &Slider::handle_);
    t.Field("onValueChanged", &Slider::onValueChanged_);
    t.Operation("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float value) const {
    // std::clamp would hand a NaN back unchanged, as comparisons with it are false. Both
    // infinities go to the minimum too.
    if (!std::isfinite(value)) {
        value = minValue_;
    }
    // A range given upside down is treated as empty at min rather than trusted.
    value = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    // Halves round away from zero: 2.5 becomes 3.
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Apply(float value, bool notify) {
    const float clamped = Clamped(value);
    // Compared after clamping: pushing 12 into a 0..10 slider already at 10 calls nothing.
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) {
        calls_.Call(*this, onValueChanged_, value_);
    }
}

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

void Slider::SetMinValue(float value) {
    minValue_ = std::isfinite(value) ? value : 0.0f;
    // Moves the value if the new bound passed it, and redraws even if not, since the same value
    // now sits elsewhere along the range.
    Apply(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = std::isfinite(value) ? value : 0.0f;
    Apply(value_, true);
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    // The test avoids dividing by an empty span. A value of 3 in 2..6 gives 0.25.
    return span > 0.0f ? std::clamp((value_ - minValue_) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::OnCreate() {
    if (!std::isfinite(minValue_) || !std::isfinite(maxValue_) || maxValue_ < minValue_) {
        Log::ErrorF(
            "{}: Slider fields \"minValue\"/\"maxValue\": {} .. {} is not a range; "
            "using 0 .. 1",
            Owner().Path(), minValue_, maxValue_);
        minValue_ = 0.0f;
        maxValue_ = 1.0f;
    }
    value_ = Clamped(value_);
}

void Slider::OnStart() {
    calls_.Check(*this, onValueChanged_);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    ApplyFromPointer(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    ApplyFromPointer(e);
}

void Slider::ApplyFromPointer(const PointerEvent& e) {
    const float width = e.box.Size().x;
    if (!interactable_ || width <= 0.0f) {
        return;
    }
    // With a box from x 100 to 300, a pointer at 150 gives 0.25, which is 2 in a range of 0..8.
    // Dragging past an edge holds that end.
    const float t = std::clamp((e.position.x - e.box.min.x) / width, 0.0f, 1.0f);
    SetValue(minValue_ + t * (maxValue_ - minValue_));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (UiRect* fill = fill_.Get()) {
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handle_.Get()) {
        // Equal anchors move the handle without stretching it.
        handle->anchorMin.x = handle->anchorMax.x = t;
    }
}

}  // namespace engine
