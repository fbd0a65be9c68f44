/*
 * Checks and stores what an image draws, leaving the drawing to UiPainter. Values from scene data
 * land in the fields unchecked, so OnCreate validates them once and turns the fill method's name
 * into the enum that painting reads. Later changes go through the setters, which keep the fill
 * amount in 0..1 and log unknown sprite names.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

void UiImage::Reflect(TypeBuilder<UiImage>& t) {
    t.Field("color", &UiImage::color_);
    t.Field("sprite", &UiImage::sprite_);
    t.Field("fillAmount", &UiImage::fillAmount_);
    t.Field("fillMethod", &UiImage::fillMethodName_);
    t.Field("raycastTarget", &UiImage::raycastTarget_);
    t.Operation("SetSprite", &UiImage::SetSprite);
    t.Operation("SetFillAmount", &UiImage::SetFillAmount);
}

void UiImage::SetSprite(std::string_view name) {
    if (name != sprite_) {
        sprite_.assign(name);
        CheckSprite();
    }
}

void UiImage::SetFillAmount(float amount) {
    // std::clamp would let a NaN through, so any non-finite amount, infinity included, becomes 0
    // and draws nothing.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void UiImage::OnCreate() {
    CheckSprite();
    // Written as a negated range test because comparisons with NaN are false: a NaN lands in the
    // error branch too.
    if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) {
        Log::ErrorF("{}: UiImage field \"fillAmount\": {} is outside 0..1; clamped", Owner().Path(),
                    fillAmount_);
        SetFillAmount(fillAmount_);
    }
    if (fillMethodName_ == "horizontal") {
        fillMethod_ = engine::FillMethod::Horizontal;
    } else if (fillMethodName_ == "vertical") {
        fillMethod_ = engine::FillMethod::Vertical;
    } else if (fillMethodName_ == "radial") {
        fillMethod_ = engine::FillMethod::Radial;
    } else {
        Log::ErrorF(
            "{}: UiImage field \"fillMethod\": \"{}\" is not horizontal, vertical or radial; "
            "using horizontal",
            Owner().Path(), fillMethodName_);
        fillMethod_ = engine::FillMethod::Horizontal;
    }
}

void UiImage::CheckSprite() {
    if (!sprite_.empty() && !SpriteAtlas::IsKnown(sprite_)) {
        Log::ErrorF("{}: UiImage field \"sprite\": no sprite named \"{}\"; drawn as a rectangle",
                    Owner().Path(), sprite_);
    }
}

}  // namespace engine
