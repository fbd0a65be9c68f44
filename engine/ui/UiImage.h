#pragma once
// A coloured rectangle or a generated sprite ("rounded", "circle", "star", "crosshair",
// "hitMarker", "switchOn", "switchOff", "check", or one content added to the SpriteAtlas; "" is
// a plain rectangle), optionally filled only in part: the fill amount 0..1 cuts it from the left
// (horizontal), from the bottom (vertical) or clockwise from the top (radial). Takes pointer
// presses unless raycastTarget is off, so a panel stops presses from reaching what lies behind
// it. Owned by its GameObject.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };

class UiImage final : public Component {
public:
    static constexpr const char* kTypeName = "UiImage";
    static void Reflect(TypeBuilder<UiImage>& t);

    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }

    const std::string& Sprite() const { return sprite_; }
    /// An unknown name is a content error (logged once per name change); it draws as a plain
    /// rectangle.
    void SetSprite(std::string_view name);

    /// 0..1; the part of the image drawn.
    float FillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    engine::FillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(engine::FillMethod method) { fillMethod_ = method; }

    /// Whether pointer presses stop at this image.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    void OnCreate() override;

private:
    void CheckSprite();

    engine::Color color_{1.0f};
    std::string sprite_;
    float fillAmount_ = 1.0f;
    std::string fillMethodName_ = "horizontal";
    engine::FillMethod fillMethod_ = engine::FillMethod::Horizontal;
    bool raycastTarget_ = true;
};

}  // namespace engine
