// The pooled effects of shots: a bottle bursts into shards of its glass that fall onto what
// lay under it, pools that never grow, impacts with holes, and game time holding them all.

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/BottleExplosion.h"
#include "game/world/HitEffects.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

struct EffectsWorld {
    EffectsWorld() {
        w.AddPlayControllerAndSounds();
        w.Floor({0.0f, 1.0f, 0.0f});
        effects = &w.World().CreateObject("Effects").AddComponent<HitEffects>();
        w.Frames(1);
    }
    /// The live shards' positions.
    std::vector<engine::Vec3> Shards() {
        std::vector<engine::Vec3> out;
        for (engine::Transform* child : effects->Xform().Children()) {
            auto* r = child->Owner().GetComponent<engine::MeshRenderer>();
            if (child->Owner().Name() == "Shard" && r->IsEnabled()) {
                out.push_back(child->Position());
            }
        }
        return out;
    }
    GameWorld w;
    HitEffects* effects = nullptr;
};

TEST(HitEffects, ABottleBurstsIntoShardsOfItsGlassThatLandOnWhatWasUnderIt) {
    EffectsWorld e;
    engine::GameObject& bottle = e.w.Spawn("BottleBeer", {0.0f, 1.0f, 0.0f});
    e.w.Frames(1);
    // Copied before the burst, so the comparison does not depend on what the break does to the
    // bottle.
    const std::string glass = bottle.GetComponent<engine::MeshRenderer>()->material;
    bottle.GetComponent<BottleExplosion>()->Explosion();
    ASSERT_EQ(e.effects->LiveShards(), e.effects->shardsPerBreak);
    EXPECT_GE(e.effects->shardsPerBreak, 20);
    for (engine::Transform* child : e.effects->Xform().Children()) {
        auto* r = child->Owner().GetComponent<engine::MeshRenderer>();
        if (r->IsEnabled()) {
            EXPECT_EQ(r->material, glass) << "shards show the bottle's own glass";
        }
    }
    // 36 frames: long enough to fall, but it must stay below shardLifetime or no shard is left to
    // check.
    e.w.Seconds(0.6);
    const std::vector<engine::Vec3> landed = e.Shards();
    ASSERT_FALSE(landed.empty());
    float spread = 0.0f;
    for (const engine::Vec3& p : landed) {
        EXPECT_GT(p.y, 0.99f) << "no shard sinks through the floor";
        EXPECT_LT(p.y, 1.3f) << "shards come down";
        // Height is dropped, so a shard that merely falls beside the axis at x = z = 0 adds no
        // spread.
        spread = std::max(spread, glm::length(engine::Vec3(p.x, 0.0f, p.z)));
    }
    EXPECT_GT(spread, 0.3f) << "thrown outward";
    e.w.Seconds(e.effects->shardLifetime);
    EXPECT_EQ(e.effects->LiveShards(), 0) << "gone after their lifetime";
}

TEST(HitEffects, PoolsAreCappedAndABreakOrImpactMakesNoObject) {
    EffectsWorld e;
    const size_t objects = e.w.World().ObjectCount();
    // At 20 or more shards a break, the rounds ask for at least 400 shards and 20 holes within a
    // third of a second, which must fill both pools.
    for (int i = 0; i < 20; ++i) {
        e.effects->Break({0.0f, 1.0f, 0.0f}, nullptr);
        e.effects->Impact({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, nullptr);
        e.w.Frames(1);
    }
    EXPECT_EQ(e.w.World().ObjectCount(), objects);
    EXPECT_EQ(e.effects->LiveShards(), HitEffects::kShardPool);
    EXPECT_EQ(e.effects->LiveHoles(), HitEffects::kHolePool);
    e.w.Seconds(e.effects->holeLifetime + 0.1);
    EXPECT_EQ(e.effects->LiveHoles(), 0) << "holes fade after their time";
}

TEST(HitEffects, AnImpactsDustTakesTheColourOfTheSurfaceItCameOff) {
    EffectsWorld e;
    engine::GameObject& puff = e.w.World().CreateObject("Dust", &e.effects->Xform());
    puff.SetActive(false);
    auto& dust = puff.AddComponent<engine::ParticleSystem>();
    dust.playOnEnable = false;
    puff.SetActive(true);
    e.effects->dust.Reset(&dust);
    engine::GameObject& wall = e.w.World().CreateObject("Wall");
    wall.SetActive(false);
    auto& surface = wall.AddComponent<engine::MeshRenderer>();
    surface.mesh = "box";
    surface.color = engine::Color(0.52f, 0.36f, 0.24f, 1.0f);
    wall.SetActive(true);
    e.effects->Impact({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &surface);
    const engine::ParticleBatch puffs = dust.Batch();
    ASSERT_EQ(puffs.count, static_cast<uint32_t>(e.effects->dustPerImpact));
    // Drawn in display colours: the particles hold the linear value of the colour as picked.
    const engine::Vec3 albedo = engine::SrgbToLinear({0.52f, 0.36f, 0.24f});
    for (uint32_t i = 0; i < puffs.count; ++i) {
        EXPECT_LT(glm::distance(engine::Vec3(puffs.instances[i].color), albedo), 1e-4f);
    }
    EXPECT_EQ(e.effects->LiveHoles(), 1);
}

TEST(HitEffects, ShardsReadWhereTheirBottleDoes) {
    // A bottle drawn 60 px tall gives shards at least 6 px across at their narrowest.
    EffectsWorld e;
    // The share is a fraction of the bottle's height, so 6 of 60 pixels means at least 0.1.
    EXPECT_GE(e.effects->NarrowestShardShare() * 60.0f, 6.0f);
    engine::GameObject& bottle = e.w.Spawn("BottleWine", {0.0f, 1.0f, 0.0f});
    bottle.Xform().SetLocalScale(engine::Vec3(2.0f));
    e.w.Frames(1);
    const float plain = HitEffects::BottleHeight(
        e.w.Spawn("BottleWine", {1.0f, 1.0f, 0.0f}).GetComponent<engine::MeshRenderer>());
    EXPECT_NEAR(HitEffects::BottleHeight(bottle.GetComponent<engine::MeshRenderer>()), 2.0f * plain,
                1e-4f)
        << "a larger bottle breaks into larger shards";
}

TEST(HitEffects, TimeScaleZeroHoldsShardsAndHoles) {
    EffectsWorld e;
    e.effects->Break({0.0f, 1.0f, 0.0f}, nullptr);
    e.effects->Impact({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, nullptr);
    e.w.Frames(3);
    e.w.World().Time().SetTimeScale(0.0f);
    // Taken three frames after the break, while the shards are still moving, so any leak of game
    // time would show as a changed position.
    const std::vector<engine::Vec3> held = e.Shards();
    e.w.Seconds(10.0);
    EXPECT_EQ(e.Shards(), held);
    EXPECT_EQ(e.effects->LiveHoles(), 1);
    e.w.World().Time().SetTimeScale(1.0f);
    e.w.Frames(2);
    EXPECT_NE(e.Shards(), held);
}

}  // namespace
}  // namespace game::test
