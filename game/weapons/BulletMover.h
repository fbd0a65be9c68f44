#pragma once
// The slow-motion shot at the last bottle: on the root of the bullet rig a gun creates, it
// takes kBulletFire with the aimed point, hides the crosshair and glides the rig there a
// fixed step per frame (faster over the second half). At halfway it sets the camera
// animator's "Finish" and lets the "Bullet" model fly on to the aimed bottle by itself. The
// bottle breaks at the latest kFallbackSeconds after the shot, so the level always ends.
// Owned by the rig's root.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"
#include "game/world/BottleExplosion.h"

namespace game {

class BulletMover final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BulletMover";
    static void Reflect(engine::TypeBuilder<BulletMover>& t);

    /// World units per frame while at least half the way is left, and below that.
    static constexpr float kFarStep = 0.1f;
    static constexpr float kNearStep = 0.3f;
    /// The direct child that is released at halfway.
    static constexpr const char* kBulletChild = "Bullet";
    /// Seconds of game time after the shot by which the aimed bottle is broken in any case.
    static constexpr float kFallbackSeconds = 3.0f;

    /// Starts the glide toward the world point the aim ray met.
    void BulletFire(engine::Vec3 dtectedPoint);

    void OnFrame() override;

    /// The halfway actions have been done.
    bool IsFinished() const { return finish_; }
    /// World units to the target when kBulletFire arrived.
    float StartDistance() const { return d_; }

private:
    /// Sets "Finish" on the camera animator and releases the bullet model.
    void Finish();
    /// Breaks the aimed bottle if the bullet has not arrived in time.
    engine::Routine BreakAimedBottleLate();

    engine::WeakRef<BottleExplosion> target_;

    bool fire_ = false;
    bool finish_ = false;
    engine::Vec3 detectedPos_{0.0f};
    float distance_ = 1000.0f;
    float d_ = 10000.0f;
};

}  // namespace game
