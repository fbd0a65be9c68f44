/*
 * Moves a released bullet toward its bottle and breaks it on arrival. Release stores the aimed
 * point in both bottle and world space, and OnFrame follows the first while the bottle stands,
 * else the second.
 */
#include "game/weapons/BulletFlight.h"

#include "engine/scene/World.h"

namespace game {

void BulletFlight::Reflect(engine::TypeBuilder<BulletFlight>& t) {
    t.Field("stepPerFrame", &BulletFlight::stepPerFrame);
}

void BulletFlight::Release(BottleExplosion* target, engine::Vec3 point) {
    released_ = true;
    target_.Reset(target);
    worldAim_ = point;
    if (target) {
        localAim_ = target->Xform().InverseTransformPoint(point);
    }
}

engine::Vec3 BulletFlight::AimPoint() const {
    const BottleExplosion* target = target_.Get();
    return target && !target->IsBroken() ? target->Xform().TransformPoint(localAim_) : worldAim_;
}

void BulletFlight::OnFrame() {
    if (!released_ || World().Time().TimeScale() == 0.0f) {
        return;
    }
    engine::Transform& xform = Xform();
    const engine::Vec3 position = xform.Position();
    const engine::Vec3 aim = AimPoint();
    // Remembers the latest point, so the flight can go on there if the bottle breaks or vanishes.
    worldAim_ = aim;
    const float left = glm::distance(position, aim);
    // With 1.2 units left and a step of 0.5, the bullet goes to 0.7, then 0.2, then lands exactly.
    if (left > stepPerFrame) {
        xform.LookAt(aim);
        xform.SetPosition(position + (aim - position) * (stepPerFrame / left));
        return;
    }
    xform.SetPosition(aim);
    if (BottleExplosion* target = target_.Get()) {
        target->Explosion();
    }
    World().Destroy(Owner());
    released_ = false;
}

}  // namespace game
