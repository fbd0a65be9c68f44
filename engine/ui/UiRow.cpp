/*
 * Centres the shown items in two passes: the first sums their widths and the second places them
 * from left to right. Gone or inactive items, and those without a UiRect, count in neither.
 */
#include "engine/ui/UiRow.h"

#include "engine/ui/UiRect.h"

namespace engine {

void UiRow::Reflect(TypeBuilder<UiRow>& t) {
    t.Field("items", &UiRow::items);
    t.Field("spacing", &UiRow::spacing);
}

void UiRow::Arrange() {
    float width = 0.0f;
    int shown = 0;
    for (const auto& item : items) {
        const GameObject* object = item.Get();
        const auto* rect =
            object && object->ActiveSelf() ? object->GetComponent<UiRect>() : nullptr;
        if (rect) {
            width += rect->size.x;
            ++shown;
        }
    }
    // Widths 100 and 60 with spacing 10 total 170, so left starts at -85 and the centres land at
    // -35 and 55.
    float left = -0.5f * (width + spacing * static_cast<float>(shown > 0 ? shown - 1 : 0));
    for (const auto& item : items) {
        GameObject* object = item.Get();
        auto* rect = object && object->ActiveSelf() ? object->GetComponent<UiRect>() : nullptr;
        if (rect) {
            rect->position.x = left + 0.5f * rect->size.x;
            left += rect->size.x + spacing;
        }
    }
}

}  // namespace engine
