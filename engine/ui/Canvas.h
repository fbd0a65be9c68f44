#pragma once
// The root of a UI: its object's children are widgets laid out over the whole screen, on a
// canvas scaled from a reference resolution (1920×1080 landscape). The canvas grows past the
// reference on the side where the screen is relatively longer, so everything placed for the
// reference stays on screen. Registers itself with the world's UiSystem while it is live.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class Canvas final : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Reflect(TypeBuilder<Canvas>& t);

    /// The resolution the UI is designed for, pixels.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    /// Canvases draw in increasing order (higher on top) and take pointers in the reverse
    /// order; equal orders keep the order in which they became live.
    int sortOrder = 0;

    /// Screen pixels per reference pixel for a screen of this size: the smaller of the two
    /// ratios, so both reference sides fit.
    float ScaleFor(Vec2 screenPixels) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
