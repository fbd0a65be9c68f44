#include "game/world/ShatterBurst.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace game {

void ShatterBurst::Reflect(engine::TypeBuilder<ShatterBurst>& t) {
    t.Reusable();
    t.Field("speed", &ShatterBurst::speed);
    t.Field("lift", &ShatterBurst::lift);
    t.Field("spin", &ShatterBurst::spin);
    t.Field("lifetime", &ShatterBurst::lifetime);
}

void ShatterBurst::OnStart() {
    engine::Random& rng = World().Rng();
    const engine::Vec3 centre = Xform().Position();
    for (engine::Transform* child : Xform().Children()) {
        auto* body = child->Owner().GetComponent<engine::RigidBody>();
        if (!body) {
            continue;
        }
        // Away from the middle of the effect, a little jittered, and up.
        engine::Vec3 out = child->Position() - centre;
        // The jitter grows with the shard's distance from the centre; the added 0.01 lets even a
        // shard exactly at the centre get a random direction.
        out += engine::Vec3(rng.Range(-0.3f, 0.3f), 0.0f, rng.Range(-0.3f, 0.3f)) *
               (glm::length(out) + 0.01f);
        out.y = 0.0f;
        const float length = glm::length(out);
        // Dividing by a near-zero length would give an unusable direction, so +X stands in.
        engine::Vec3 direction = length > 1e-5f ? out / length : engine::Vec3(1, 0, 0);
        // With lift 0.6, (1, 0, 0) becomes about (0.86, 0.51, 0), some 31 degrees above level.
        direction = glm::normalize(direction + engine::Vec3(0.0f, lift, 0.0f));
        body->SetVelocity(direction * rng.Range(speed.x, speed.y));
        body->SetAngularVelocity(
            engine::Vec3(rng.Range(-spin, spin), rng.Range(-spin, spin), rng.Range(-spin, spin)));
    }
    World().Destroy(Owner(), lifetime);
}

}  // namespace game
