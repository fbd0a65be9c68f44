/*
 * Binds the layout fields to their scene data names and stores the outcome of a layout. Box,
 * scale, alpha and frame number are overwritten together, so they describe the same pass.
 */
#include "engine/ui/UiRect.h"

namespace engine {

void UiRect::Reflect(TypeBuilder<UiRect>& t) {
    t.Field("anchorMin", &UiRect::anchorMin);
    t.Field("anchorMax", &UiRect::anchorMax);
    t.Field("pivot", &UiRect::pivot);
    t.Field("position", &UiRect::position);
    t.Field("size", &UiRect::size);
    t.Field("alpha", &UiRect::alpha);
}

void UiRect::SetLayout(const UiBox& screenBox, float screenScale, float effectiveAlpha,
                       int64_t frame) {
    screenBox_ = screenBox;
    screenScale_ = screenScale;
    effectiveAlpha_ = effectiveAlpha;
    laidOutFrame_ = frame;
}

}  // namespace engine
