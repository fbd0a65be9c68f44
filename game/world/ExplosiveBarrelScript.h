#pragma once
// A fuel barrel that goes off on request: once its `explode` flag is set (by a projectile
// hitting it, another barrel's blast, or any object) it waits a short random delay, then
// leaves its wreck, pushes everything within a wide radius, sets off the fuel barrels in reach
// and scorches the ground below. The random delays make a chain ripple rather than go off in
// one frame. Owned by the barrel.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class ExplosiveBarrelScript final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ExplosiveBarrelScript";
    static void Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t);

    /// The push applied is this many times `explosionForce`.
    static constexpr float kForceScale = 50.0f;
    /// Metres below the barrel within which a surface gets the ground explosion.
    static constexpr float kGroundReach = 50.0f;

    /// Set to request the burst; it never goes back to false.
    bool explode = false;
    /// The explosion effect placed on the ground below, facing along the surface normal.
    engine::TemplateRef explosionPrefab;
    /// The wreck left where the barrel stood.
    engine::TemplateRef destroyedBarrelPrefab;
    /// Seconds of game time between the request and the blast, drawn between these two.
    float minTime = 0.05f;
    float maxTime = 0.25f;
    /// Metres: the blast sphere and the reach of the force. Negative or not a number is logged
    /// and 0, as are such delays and force.
    float explosionRadius = 12.5f;
    /// Base strength; the force applied is kForceScale times this, in newtons at the centre.
    float explosionForce = 4000.0f;

    void OnStart() override;
    void OnFrame() override;
    /// A projectile that hits the barrel requests its burst.
    void OnCollisionEnter(const engine::Contact& contact) override;

private:
    /// Another barrel's blast requests the burst.
    void ApplyDamage() { explode = true; }
    /// The blast, `delaySeconds` of game time after the request was taken.
    engine::Routine Explosion(float delaySeconds);
    void SanitizeFields();
    /// The surface straight below within kGroundReach, ignoring this barrel and `wreck`.
    void PlaceGroundExplosion(const engine::GameObject* wreck);

    bool routineStarted_ = false;
};

}  // namespace game
