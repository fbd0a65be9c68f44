#include "game/world/ExplosiveBarrelScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/world/BlastShake.h"
#include "game/world/NonNegativeField.h"
#include "game/world/ProjectileBehaviour.h"

namespace game {
namespace {

/// True when `object` is `root` or lies below it.
bool IsWithin(const engine::GameObject& object, const engine::GameObject* root) {
    // A null root contains nothing, which covers a barrel that leaves no wreck.
    return root && (&object == root || object.Xform().IsChildOf(root->Xform()));
}

/// A rotation whose forward axis points along `direction` (a unit vector).
engine::Quat FacingAlong(engine::Vec3 direction) {
    // The up vector must not be parallel to the direction, or the look rotation is undefined.
    // Level ground has the normal (0, 1, 0), whose y of 1 exceeds 0.99, so z serves as up; a
    // wall's (1, 0, 0) keeps y.
    const engine::Vec3 up =
        std::abs(direction.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    return glm::quatLookAt(direction, up);
}

}  // namespace

void ExplosiveBarrelScript::Reflect(engine::TypeBuilder<ExplosiveBarrelScript>& t) {
    t.Field("explode", &ExplosiveBarrelScript::explode);
    t.Field("explosionPrefab", &ExplosiveBarrelScript::explosionPrefab);
    t.Field("destroyedBarrelPrefab", &ExplosiveBarrelScript::destroyedBarrelPrefab);
    t.Field("minTime", &ExplosiveBarrelScript::minTime);
    t.Field("maxTime", &ExplosiveBarrelScript::maxTime);
    t.Field("explosionRadius", &ExplosiveBarrelScript::explosionRadius);
    t.Field("explosionForce", &ExplosiveBarrelScript::explosionForce);
    t.Operation(kApplyDamage, &ExplosiveBarrelScript::ApplyDamage);
}

void ExplosiveBarrelScript::OnStart() {
    SanitizeFields();
}

void ExplosiveBarrelScript::OnFrame() {
    // Drawn every frame, not only when the barrel goes off, so the world's random sequence
    // (and with it a replay) does not depend on when a barrel is hit.
    const float delaySeconds = World().Rng().Range(minTime, maxTime);
    // explode stays true throughout the delay, so without routineStarted_ every frame would start
    // another explosion. The delay drawn in this very frame is the one that counts.
    if (explode && !routineStarted_) {
        routineStarted_ = true;
        StartRoutine(Explosion(delaySeconds));
    }
}

void ExplosiveBarrelScript::OnCollisionEnter(const engine::Contact& contact) {
    if (contact.other && contact.other->GetComponent<ProjectileBehaviour>()) {
        explode = true;
    }
}

engine::Routine ExplosiveBarrelScript::Explosion(float delaySeconds) {
    co_await engine::WaitSeconds{delaySeconds};
    engine::World& world = World();
    const engine::Vec3 centre = Xform().Position();
    engine::GameObject* wreck = nullptr;
    if (destroyedBarrelPrefab.IsSet()) {
        wreck = world.Instantiate(destroyedBarrelPrefab, centre, Xform().Rotation());
    }
    std::vector<engine::Collider*> found;
    world.Require<engine::PhysicsWorld>().OverlapSphere(centre, explosionRadius,
                                                        engine::PhysicsWorld::kAllLayers, found);
    std::vector<const engine::GameObject*> pushed;
    for (engine::Collider* collider : found) {
        engine::GameObject& object = collider->Owner();
        if (std::find(pushed.begin(), pushed.end(), &object) != pushed.end()) {
            continue;  // one push per object, however many colliders it has
        }
        pushed.push_back(&object);
        if (auto* body = object.GetComponent<engine::RigidBody>(); body && explosionRadius > 0.0f) {
            body->AddExplosionForce(explosionForce * kForceScale, centre, explosionRadius);
        }
        if (object.CompareTag("ExplosiveBarrel")) {
            if (auto* other = object.GetComponent<ExplosiveBarrelScript>()) {
                other->explode = true;
            }
        }
    }
    PlaceGroundExplosion(wreck);
    if (BlastShake* shake = BlastShake::instance.Get()) {
        shake->Kick(centre);
    }
    world.Destroy(Owner());
}

void ExplosiveBarrelScript::PlaceGroundExplosion(const engine::GameObject* wreck) {
    if (!explosionPrefab.IsSet()) {
        return;
    }
    // The barrel and its fresh wreck stand on the ray's way down: they are not the ground.
    std::vector<engine::RayHit> hits;
    World().Require<engine::PhysicsWorld>().RayCastAll(Xform().Position(), {0, -1, 0}, kGroundReach,
                                                       engine::PhysicsWorld::kDefaultRaycastLayers,
                                                       false, hits);
    for (const engine::RayHit& hit : hits) {
        if (IsWithin(*hit.object, &Owner()) || IsWithin(*hit.object, wreck)) {
            continue;
        }
        World().Instantiate(explosionPrefab, hit.point, FacingAlong(hit.normal));
        return;
    }
}

void ExplosiveBarrelScript::SanitizeFields() {
    RequireNonNegative(*this, kTypeName, "minTime", minTime, 0.05f);
    // minTime is corrected first because this fallback builds on it: a minTime of 0.4 with a
    // negative maxTime gives 0.4, not 0.25.
    RequireNonNegative(*this, kTypeName, "maxTime", maxTime, std::max(minTime, 0.25f));
    if (maxTime < minTime) {
        engine::Log::ErrorF(
            "{}: ExplosiveBarrelScript: field \"maxTime\" {} is below \"minTime\" {}; using {}",
            Owner().Path(), maxTime, minTime, minTime);
        // Keeps the bounds in order for the draw in OnFrame. A minTime of 0.5 with a maxTime of
        // 0.3 ends as 0.5 for both, which is a fixed delay.
        maxTime = minTime;
    }
    RequireNonNegative(*this, kTypeName, "explosionRadius", explosionRadius, 0.0f);
    RequireNonNegative(*this, kTypeName, "explosionForce", explosionForce, 0.0f);
}

}  // namespace game
