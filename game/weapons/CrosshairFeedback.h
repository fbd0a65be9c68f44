#pragma once
// The crosshair's answers to the player: it takes its "on a bottle" colour while the main
// camera's aim ray (the ray every shot is cast along) rests on a standing bottle, spreads for a
// moment when the gun fires, and shows its hit marker for a moment when a bottle breaks. On
// the HUD's crosshair, next to its UiImage and UiRect; owned by that object. Runs on game
// time, so a pause holds it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

class GunController;

class CrosshairFeedback final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CrosshairFeedback";
    static void Reflect(engine::TypeBuilder<CrosshairFeedback>& t);

    engine::Color color{1.0f};                              ///< resting
    engine::Color onBottleColor{1.0f, 0.35f, 0.25f, 1.0f};  ///< while the aim rests on a bottle
    float spread = 1.5f;          ///< size multiplier at the start of a spread
    float spreadSeconds = 0.15f;  ///< a spread's time back to the resting size
    float markerSeconds = 0.25f;  ///< how long the hit marker shows
    /// The hit marker image, hidden between hits.
    engine::WeakRef<engine::UiImage> hitMarker;

    /// Whether the aim ray met a standing bottle at the last frame.
    bool OnBottle() const { return onBottle_; }

    void OnStart() override;
    void OnFrame() override;

private:
    bool AimOnBottle() const;

    engine::WeakRef<GunController> gun_;
    engine::Vec2 restSize_{0.0f};
    bool onBottle_ = false;
    float spreadLeft_ = 0.0f;
    float markerLeft_ = 0.0f;
    int lastAmmo_ = -1;
    int lastHits_ = 0;
};

}  // namespace game
