#pragma once
// A launcher: each release of the fire button copies its projectile template in at the spawn
// point, sends the copy kBulletFire with the target point, then plays its launch particles
// and its launch sound, each when set. Keeps no state between shots. Owned by its object.

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class PlayerProjectileSpawner final : public engine::Component {
public:
    static constexpr const char* kTypeName = "PlayerProjectileSpawner";
    static void Reflect(engine::TypeBuilder<PlayerProjectileSpawner>& t);

    /// The point the projectile is sent towards.
    engine::WeakRef<engine::GameObject> testPosition;
    engine::TemplateRef projectilePrefab;
    /// Position and rotation of each new projectile.
    engine::WeakRef<engine::GameObject> spawnPoint;
    /// Played at each launch when set.
    engine::WeakRef<engine::ParticleSystem> spawnParticles;
    /// Played (its own clip, from the start) at each launch when set.
    engine::WeakRef<engine::AudioSource> spawnAudioSource;

    void OnFrame() override;

    /// Fires one projectile.
    void SpawnProjectile();
};

}  // namespace game
