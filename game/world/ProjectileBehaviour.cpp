#include "game/world/ProjectileBehaviour.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/world/HitEffects.h"

namespace game {
namespace {

/// The push a projectile gives what it hits, m/s² along its flight for one step.
constexpr float kHitAcceleration = 1000.0f;
/// How far back along its flight a projectile looks for the surface it met, metres.
constexpr float kImpactProbe = 0.3f;

}  // namespace

void ProjectileBehaviour::Reflect(engine::TypeBuilder<ProjectileBehaviour>& t) {
    t.Reusable();
    t.Field("speed", &ProjectileBehaviour::speed);
    t.Field("lifeTime", &ProjectileBehaviour::lifeTime);
    t.Field("hitWallParticles", &ProjectileBehaviour::hitWallParticles);
    t.Operation(kRemoveProjectile, &ProjectileBehaviour::RemoveProjectile);
}

void ProjectileBehaviour::OnStart() {
    projectileRigidbody_.Reset(GetComponent<engine::RigidBody>());
    if (!projectileRigidbody_) {
        engine::Log::ErrorF("{}: ProjectileBehaviour needs a RigidBody on its object; it stays put",
                            Owner().Path());
    }
    Invoke(kRemoveProjectile, lifeTime);
}

void ProjectileBehaviour::OnReuse() {
    projectileRigidbody_.Reset();
    removed_ = false;
}

void ProjectileBehaviour::OnPhysicsStep() {
    engine::RigidBody* body = projectileRigidbody_.Get();
    if (!body || removed_) {
        return;
    }
    body->MovePosition(Xform().Position() +
                       Xform().Forward() * speed * World().Time().FixedDeltaTime());
}

void ProjectileBehaviour::OnCollisionEnter(const engine::Contact& contact) {
    // One hit per projectile: a later step of the same frame (or a second contact of the same
    // sweep) must not break a second bottle with a bullet that is already spent.
    if (removed_ || !contact.other) {
        return;
    }
    engine::GameObject& other = *contact.other;
    if (auto* body = other.GetComponent<engine::RigidBody>()) {
        body->AddForce(Xform().Forward() * kHitAcceleration, engine::ForceMode::Acceleration);
    }
    if (other.CompareTag("Bottle")) {
        World().SendMessage(other, kExplosion);
        engine::SettingsStore& prefs = Prefs(*this);
        prefs.SetInt(Constants::isTutorialFinish, 1);
        prefs.SetInt(Constants::startShooting, 1);
    }
    if (other.CompareTag("Target")) {
        World().SendMessage(other, kExplosion);
    } else if (other.CompareTag("Barrel")) {
        World().SendMessage(other, kExplosionBarrel);
    } else {
        LeaveImpact(other);
    }
    RemoveProjectile();
}

void ProjectileBehaviour::OnTriggerExit(const engine::Contact& contact) {
    if (removed_ || !contact.other) {
        return;
    }
    engine::GameObject& other = *contact.other;
    engine::Log::Info("hitted target is   " + other.Name());
    if (other.CompareTag("Bottle") || other.CompareTag("Target")) {
        World().SendMessage(other, kExplosion);
        RemoveProjectile();
    } else if (other.CompareTag("Environmant")) {
        LeaveImpact(other);
        RemoveProjectile();
    }
}

void ProjectileBehaviour::RemoveProjectile() {
    removed_ = true;
    World().Destroy(Owner());
}

void ProjectileBehaviour::LeaveImpact(engine::GameObject& target) {
    // The game scene's pooled impact where it has one: the surface's point and facing from a
    // short ray along the flight. A bottle bursts with effects of its own, and a pooled hole
    // or puff would hang in the air where it stood: it gets none.
    if (HitEffects* effects = HitEffects::instance.Get()) {
        if (target.CompareTag("Bottle")) {
            return;
        }
        const engine::Vec3 forward = Xform().Forward();
        const engine::Vec3 back = Xform().Position() - forward * kImpactProbe;
        const std::optional<engine::RayHit> hit =
            World().Require<engine::PhysicsWorld>().RayCast(back, forward, 2.0f * kImpactProbe);
        const auto* surface = target.GetComponentInChildren<engine::MeshRenderer>();
        if (hit && hit->object == &target) {
            effects->Impact(hit->point, hit->normal, surface);
        } else {
            effects->Impact(Xform().Position(), -forward, surface);
        }
        return;
    }
    if (hitWallParticles.IsSet()) {
        World().Instantiate(hitWallParticles, Xform().Position(), Xform().Rotation(),
                            &target.Xform());
    }
}

}  // namespace game
