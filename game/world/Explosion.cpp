#include "game/world/Explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/world/BlastShake.h"
#include "game/world/NonNegativeField.h"

namespace game {

void Explosion::Reflect(engine::TypeBuilder<Explosion>& t) {
    t.Field("Force", &Explosion::Force);
    t.Field("Radius", &Explosion::Radius);
    t.Field("Sounds", &Explosion::Sounds);
    t.Field("explosiveParticles", &Explosion::explosiveParticles);
    t.Operation(kExplosionBarrel, &Explosion::ExplosionBarrel);
    t.Operation(kApplyDamage, &Explosion::ApplyDamage);
}

void Explosion::OnStart() {
    SanitizeFields();
}

void Explosion::ExplosionBarrel() {
    if (burst_) {
        return;
    }
    burst_ = true;
    inMainBlast_ = true;
    Blast(true);
    inMainBlast_ = false;
}

void Explosion::ApplyDamage() {
    // Tested before burst_, which is already true during the main blast; in the other order the
    // barrel's own echo would be refused.
    if (inMainBlast_) {
        // The barrel finds itself in its own sphere: its echo goes off once.
        if (echoed_) {
            return;
        }
        echoed_ = true;
    } else if (burst_) {
        return;
    } else {
        burst_ = true;
    }
    engine::Log::Info("Damage here");
    Blast(false);
}

void Explosion::Blast(bool sendDamage) {
    SanitizeFields();
    engine::World& world = World();
    const engine::Vec3 centre = Xform().Position();
    // Local lists: the blasts this one sets off run inside the loop below, each with its own.
    std::vector<engine::Collider*> found;
    world.Require<engine::PhysicsWorld>().OverlapSphere(centre, Radius,
                                                        engine::PhysicsWorld::kAllLayers, found);
    if (!Sounds.empty()) {
        const int pick = world.Rng().Range(0, static_cast<int>(Sounds.size()));
        if (auto* audio = world.Service<engine::AudioEngine>()) {
            audio->PlayClipAtPoint(Sounds[static_cast<size_t>(pick)], centre);
        }
    }
    std::vector<const engine::GameObject*> pushed;
    for (engine::Collider* collider : found) {
        engine::GameObject& object = collider->Owner();
        auto* body = object.GetComponent<engine::RigidBody>();
        // An object with several colliders is one thing to push, and to damage, once.
        if (!body || std::find(pushed.begin(), pushed.end(), &object) != pushed.end()) {
            continue;
        }
        pushed.push_back(&object);
        if (Radius > 0.0f) {
            body->AddExplosionForce(static_cast<float>(Force), centre, Radius, kUpwardsModifier);
        }
        if (sendDamage) {
            world.SendMessage(object, kApplyDamage,
                              engine::SendMessageOptions::DontRequireReceiver);
        }
    }
    if (explosiveParticles.IsSet()) {
        world.Instantiate(explosiveParticles, centre, Xform().Rotation());
    }
    if (BlastShake* shake = BlastShake::instance.Get()) {
        shake->Kick(centre);
    }
    world.Destroy(Owner());
}

void Explosion::SanitizeFields() {
    RequireNonNegative(*this, kTypeName, "Force", Force, 0);
    RequireNonNegative(*this, kTypeName, "Radius", Radius, 0.0f);
}

}  // namespace game
