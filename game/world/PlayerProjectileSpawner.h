#pragma once
// A launcher: each release of the fire button copies its projectile template in at the spawn
// point and sends the copy "BulletFire" with the target point, with launch particles and
// sound when set. Keeps no state between shots.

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

    void OnFrame() override;

    /// Fires one projectile.
    void SpawnProjectile();
};

}  // namespace game
