#include "game/world/PlayerProjectileSpawner.h"

#include "engine/core/Log.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"

namespace game {

void PlayerProjectileSpawner::Reflect(engine::TypeBuilder<PlayerProjectileSpawner>& t) {
    t.Field("testPosition", &PlayerProjectileSpawner::testPosition);
    t.Field("projectilePrefab", &PlayerProjectileSpawner::projectilePrefab);
    t.Field("spawnPoint", &PlayerProjectileSpawner::spawnPoint);
    t.Field("spawnParticles", &PlayerProjectileSpawner::spawnParticles);
    t.Field("spawnAudioSource", &PlayerProjectileSpawner::spawnAudioSource);
    t.Operation("SpawnProjectile", &PlayerProjectileSpawner::SpawnProjectile);
}

void PlayerProjectileSpawner::OnFrame() {
    // A press of the on-screen button in this frame wins over a release the platform saw.
    if (World().Require<engine::Controls>().GetButtonDown("Fire1")) {
        return;
    }
    if (World().Require<engine::Input>().GetButtonUp("Fire1")) {
        SpawnProjectile();
    }
}

void PlayerProjectileSpawner::SpawnProjectile() {
    const engine::GameObject* point = spawnPoint.Get();
    if (!point) {
        engine::Log::ErrorF(
            "{}: PlayerProjectileSpawner: field \"spawnPoint\" is not set; nothing fired",
            Owner().Path());
        return;
    }
    engine::GameObject* projectile =
        World().Instantiate(projectilePrefab, point->Xform().Position(), point->Xform().Rotation());
    if (!projectile) {
        return;
    }
    const engine::GameObject* target = testPosition.Get();
    World().SendMessage(*projectile, kBulletFire,
                        target ? target->Xform().Position() : point->Xform().Position());
    if (engine::ParticleSystem* particles = spawnParticles.Get()) {
        particles->Play();
    }
    if (engine::AudioSource* sound = spawnAudioSource.Get()) {
        sound->Play();
    }
}

}  // namespace game
