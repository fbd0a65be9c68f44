#include "game/weapons/BulletMover.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/level/GameUiController.h"
#include "game/weapons/BulletFlight.h"

namespace game {

void BulletMover::Reflect(engine::TypeBuilder<BulletMover>& t) {
    t.Operation(kBulletFire, &BulletMover::BulletFire);
}

void BulletMover::BulletFire(engine::Vec3 dtectedPoint) {
    fire_ = true;
    detectedPos_ = dtectedPoint;
    d_ = glm::distance(Xform().Position(), detectedPos_);
    // The camera rides behind the bullet: the rig faces the bottle whatever the muzzle did.
    if (d_ > 0.0f) {
        Xform().LookAt(detectedPos_);
    }
    // May be null; the released bullet then flies to the point alone.
    target_.Reset(BottleExplosion::AimedAt(World(), detectedPos_));
    StartRoutine(BreakAimedBottleLate());
    if (GameUiController* ui = GameUiController::instance.Get()) {
        if (engine::GameObject* crosshair = ui->crosshair.Get()) {
            crosshair->SetActive(false);
        }
    }
}

void BulletMover::OnFrame() {
    if (!fire_ || World().Time().TimeScale() == 0.0f) {
        return;
    }
    engine::Transform& xform = Xform();
    const engine::Vec3 position = xform.Position();
    distance_ = glm::distance(position, detectedPos_);
    // finish_ makes the halfway actions happen once, although the condition stays true for the
    // rest of the glide.
    if (distance_ <= d_ * 0.5f && !finish_) {
        Finish();
    }
    // Steps count frames, not seconds: the slow motion is the glide itself.
    const float step = distance_ >= d_ * 0.5f ? kFarStep : kNearStep;
    // Landing exactly avoids an overshoot and also keeps a distance of 0 out of the division
    // below.
    if (distance_ <= step) {
        xform.SetPosition(detectedPos_);
    } else {
        xform.SetPosition(position + (detectedPos_ - position) * (step / distance_));
    }
}

void BulletMover::Finish() {
    finish_ = true;
    engine::Transform& root = Xform();
    engine::Animator* animator = nullptr;
    if (root.ChildCount() > 0 && root.Child(0).ChildCount() > 0) {
        animator = root.Child(0).Child(0).Owner().GetComponent<engine::Animator>();
    }
    if (animator) {
        animator->SetBool("Finish", true);
    } else {
        engine::Log::ErrorF(
            "{}: BulletMover: the first child's first child has no Animator; "
            "the camera does not finish",
            Owner().Path());
    }
    engine::Transform* bullet = nullptr;
    for (engine::Transform* child : root.Children()) {
        if (child->Owner().Name() == kBulletChild) {
            bullet = child;
            break;
        }
    }
    if (!bullet) {
        engine::Log::ErrorF("{}: BulletMover: no direct child named \"{}\" to release",
                            Owner().Path(), kBulletChild);
        return;
    }
    // Detached first, so the rig's further glide no longer carries the bullet along.
    bullet->SetParent(nullptr, true);
    if (auto* flight = bullet->Owner().GetComponent<BulletFlight>()) {
        flight->Release(target_.Get(), detectedPos_);
    }
}

engine::Routine BulletMover::BreakAimedBottleLate() {
    co_await engine::WaitSeconds{kFallbackSeconds};
    if (BottleExplosion* target = target_.Get()) {
        target->Explosion();
    }
}

}  // namespace game
