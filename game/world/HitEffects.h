#pragma once
// What a shot leaves behind, drawn from fixed pools so that no break or impact allocates: a
// bottle bursts into shards of its own glass that fly out from the hit, spin, fall, bounce
// and slide on what they land on and then shrink away, with glitter, drops and a short flash;
// a shot that hits anything else leaves a spark, a puff of dust in the surface's colour and a
// bullet hole that fades after some seconds. Pools are capped: a new piece takes the place of
// the oldest one. Everything runs on game time (time scale 0 holds it). On one object of the
// game scene, with its particle systems as children; reached through its weak instance.

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class HitEffects final : public engine::Component {
public:
    static constexpr const char* kTypeName = "HitEffects";
    static void Reflect(engine::TypeBuilder<HitEffects>& t);
    static inline engine::WeakRef<HitEffects> instance;

    /// Pool sizes: shards and bullet holes alive at most.
    static constexpr int kShardPool = 144;
    static constexpr int kHolePool = 16;

    // ---- the break ----
    int shardsPerBreak = 24;
    /// Across, as a share of the bottle's height, drawn between x and y: a shard's narrowest
    /// width stays a tenth of the bottle's height, so it reads wherever the bottle does.
    engine::Vec2 shardSize{0.2f, 0.42f};
    engine::Vec2 shardSpeed{1.2f, 3.2f};  ///< metres per second out of the hit
    float shardLift = 0.7f;               ///< share of upward push in each throw
    float shardSpin = 14.0f;              ///< radians per second at most
    float shardLifetime = 1.3f;           ///< seconds before a shard has shrunk away
    float shardBounce = 0.35f;            ///< share of the fall speed kept by a bounce
    engine::WeakRef<engine::ParticleSystem> glitter;
    engine::WeakRef<engine::ParticleSystem> flash;
    engine::WeakRef<engine::ParticleSystem> drops;
    int glitterPerBreak = 40;
    int dropsPerBreak = 24;

    // ---- impacts ----
    engine::WeakRef<engine::ParticleSystem> sparks;
    engine::WeakRef<engine::ParticleSystem> dust;
    int sparksPerImpact = 12;
    int dustPerImpact = 10;
    float holeSize = 0.035f;    ///< metres across
    float holeLifetime = 6.0f;  ///< seconds before a hole has faded
    std::string holeMaterial = "BulletHole";

    /// The narrowest a shard is across, as a share of its bottle's height.
    float NarrowestShardShare() const;
    /// A bottle's height as its shards measure it, metres: its mesh's height at its scale.
    static float BottleHeight(const engine::MeshRenderer* glass);

    /// A bottle breaks at `point`: shards of `glass` (the bottle's renderer, whose material
    /// they take; null: clear glass), glitter, drops and a flash.
    void Break(engine::Vec3 point, const engine::MeshRenderer* glass);
    /// A shot hit a surface other than a bottle's at `point`, facing `normal`; `surface` gives
    /// the dust its colour (null: grey).
    void Impact(engine::Vec3 point, engine::Vec3 normal, const engine::MeshRenderer* surface);

    int LiveShards() const;
    int LiveHoles() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    struct Shard {
        engine::Transform* xform = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        engine::Vec3 velocity{0.0f};
        engine::Vec3 axis{0.0f, 1.0f, 0.0f};
        float spin = 0.0f;
        float size = 0.0f;
        float age = 0.0f;
        float floorY = 0.0f;
        bool floorChecked = false;
        bool live = false;
    };
    struct Hole {
        engine::Transform* xform = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        float age = 0.0f;
        bool live = false;
    };

    void StepShard(Shard& shard, float dt);
    /// The height of what lies under `from` within `reach` metres; far below when nothing.
    float GroundBelow(engine::Vec3 from, float reach) const;
    static void Burst(engine::ParticleSystem* system, engine::Vec3 at, engine::Vec3 facing,
                      int count, engine::Color tint);

    std::array<Shard, kShardPool> shards_{};
    std::array<Hole, kHolePool> holes_{};
    int nextShard_ = 0;
    int nextHole_ = 0;
    engine::Random random_;
};

}  // namespace game
