#pragma once
// A row of widgets kept centred: late in every frame the shown ones of `items` are laid side by
// side, `spacing` apart, centred on their common anchor, each keeping its height offset. A button
// that hides itself leaves no gap in its row. The items share a horizontal anchor and have
// their pivot at their centre. Owned by the row's GameObject.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class UiRow final : public Component {
public:
    static constexpr const char* kTypeName = "UiRow";
    static void Reflect(TypeBuilder<UiRow>& t);

    /// The row's widgets, left to right.
    std::vector<WeakRef<GameObject>> items;
    /// Reference pixels between two shown widgets.
    float spacing = 0.0f;

    /// Sets the items' horizontal offsets (the UiSystem calls it before laying them out).
    void Arrange();
};

}  // namespace engine
