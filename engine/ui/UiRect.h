#pragma once
// Where a widget sits inside its parent's rectangle: anchors, pivot, offset and size in
// reference-canvas pixels (1920×1080 landscape, y down). A UI object without one fills its
// parent. Laid out by the UiSystem, which stores the resulting screen box here.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/UiBox.h"

namespace engine {

class UiRect final : public Component {
public:
    static constexpr const char* kTypeName = "UiRect";
    static void Reflect(TypeBuilder<UiRect>& t);

    // ---- layout data, read at every layout ----
    /// Fractions of the parent's rectangle, (0, 0) top-left to (1, 1) bottom-right. When min
    /// and max differ the widget stretches between them.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// The point of the widget that sits on the anchor point: (0, 0) its top-left corner.
    Vec2 pivot{0.5f};
    /// Offset of the pivot from the anchor point, reference pixels (+y down).
    Vec2 position{0.0f};
    /// Reference pixels added to the anchors' span: the whole size when the anchors meet.
    Vec2 size{100.0f};
    /// Multiplies the opacity of this widget and everything below it (0..1).
    float alpha = 1.0f;

    /// Anchors both corners at one point of the parent (a fixed-size widget).
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }

    // ---- results of the last layout ----
    /// Screen pixels; empty before the first layout.
    const UiBox& ScreenBox() const { return screenBox_; }
    /// Screen pixels per reference pixel here: the canvas scale times the transform scales of
    /// this object and its UI parents.
    float ScreenScale() const { return screenScale_; }
    /// alpha times the alphas of the UI parents.
    float EffectiveAlpha() const { return effectiveAlpha_; }
    /// Frame count (Time::FrameCount) of the last layout that placed it; 0 before the first.
    int64_t LaidOutFrame() const { return laidOutFrame_; }

    /// Stores a layout result (the UiSystem does this every frame).
    void SetLayout(const UiBox& screenBox, float screenScale, float effectiveAlpha, int64_t frame);

private:
    UiBox screenBox_;
    float screenScale_ = 1.0f;
    float effectiveAlpha_ = 1.0f;
    int64_t laidOutFrame_ = 0;
};

}  // namespace engine
