// Breaking bottles with real physics: the count and the completion, explosive chains, both
// break modes, the stored switches, the moving check, rewards, and bottles whose scene data
// is incomplete.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/LogCapture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameMessages.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// Breaks bottles in a physics world and checks what is left: the hit count, effects, loose pieces,
// sounds and the bottle's own removal. A typical test spawns bottles, runs a frame or two so that
// they start, gives LevelOf the number of targets, then breaks them by calling Explosion() or
// sending it as a message. Counts and the moving flag are read from the static Constants, shared
// by all bottles, while copies are looked up by name. A broken bottle stays in the world for at
// least a second, so references to it hold only for a short while after the break.
BottleExplosion& BottleOf(engine::GameObject& o) {
    auto* bottle = o.GetComponent<BottleExplosion>();
    SHATTER_ASSERT(bottle != nullptr, "a bottle template carries a BottleExplosion");
    return *bottle;
}

TEST(BottleExplosion, EachBottleCountsOnceAndTheLastCompletesTheLevel) {
    struct Bottle {
        const char* templateName;
        float x;
    };
    struct Case {
        const char* label;
        std::vector<Bottle> layout;
        std::vector<int> breaks;          // Explosion() on these, in turn
        std::vector<int> countAfter;      // targetHitCounter after each
        std::vector<bool> completeAfter;  // completion started after each
    };
    const Case cases[] = {
        {"three bottles: the third completes",
         {{"BottleWine", 0}, {"BottleBeer", 2}, {"BottleSoda", 4}},
         {0, 1, 2},
         {1, 2, 3},
         {false, false, true}},
        {"an explosive bottle breaks the two beside it",
         {{"BottleExplosive", 0}, {"BottleWine", 0.3f}, {"BottleSoda", -0.3f}},
         {0},
         {3},
         {true}},
        {"two explosive neighbours: each blasts and counts once",
         {{"BottleExplosive", 0}, {"BottleExplosive", 0.4f}, {"BottleWine", 5}},
         {0, 1},
         {2, 2},
         {false, false}},
        {"a broken bottle ignores further breaks",
         {{"BottleWine", 0}, {"BottleFlask", 2}},
         {0, 0, 1},
         {1, 1, 2},
         {false, false, true}},
        {"pieces-mode bottles",
         {{"BottlePieces", 0}, {"BottlePieces", 2}},
         {0, 1},
         {1, 2},
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld w;
        w.AddPlayControllerAndSounds();
        w.Floor({0, 0, 0});
        std::vector<engine::GameObject*> bottles;
        for (const Bottle& b : c.layout) {
            bottles.push_back(&w.Spawn(b.templateName, {b.x, 0.0f, 0.0f}));
        }
        w.Frames(2);
        GameWorld::LevelOf(static_cast<int>(bottles.size()));
        for (size_t i = 0; i < c.breaks.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "break " << i);
            ASSERT_TRUE(w.World().SendMessage(*bottles[c.breaks[i]], kExplosion));
            EXPECT_EQ(Constants::targetHitCounter, c.countAfter[i]);
            EXPECT_EQ(w.CompletionStarted(), c.completeAfter[i]);
            w.Frames(1);
        }
    }
}

TEST(BottleExplosion, EffectModeSwapsTheBottleForItsShatterEffect) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    w.Floor({0, 0, 0});
    engine::GameObject& bottle = w.Spawn("BottleWine", {0.5f, 0.0f, -1.0f});
    w.Frames(2);
    const engine::Vec3 p = bottle.Xform().Position();
    BottleOf(bottle).Explosion();
    engine::GameObject* effect = w.World().Find("GlassShatter");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::distance(effect->Xform().Position(), p + engine::Vec3(0, 0.2f, 0)), 0.0f,
                1e-5f);
    EXPECT_FALSE(bottle.GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(bottle.GetComponent<engine::Collider>()->IsEnabled());
    // The shards fly out of the effect and come down.
    engine::GameObject* shard = w.World().Find("GlassShatter/Shard0");
    ASSERT_NE(shard, nullptr);
    const engine::Vec3 shardStart = shard->Xform().Position();
    w.Seconds(0.3);
    const engine::Vec3 moved = shard->Xform().Position() - shardStart;
    EXPECT_GT(glm::length(engine::Vec2(moved.x, moved.z)), 0.2f) << "flung outward";
    EXPECT_NE(w.World().Find("BottleWine"), nullptr) << "the inert bottle stays for 1 s";
    w.Seconds(0.8);
    EXPECT_EQ(w.World().Find("BottleWine"), nullptr) << "the bottle goes 1 s after the break";
    EXPECT_NE(w.World().Find("GlassShatter"), nullptr) << "while the effect still plays";
    w.Seconds(1.0);
    EXPECT_EQ(w.World().Find("GlassShatter"), nullptr) << "the effect removes itself";
}

TEST(BottleExplosion, PiecesFlyApartAndRemoveThemselves) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    w.Floor({0, 0, 0});
    engine::GameObject& bottle = w.Spawn("BottlePieces", {0.0f, 0.0f, 0.0f});
    w.Frames(2);
    ASSERT_EQ(bottle.Xform().ChildCount(), 10u);
    const size_t objectsBefore = w.World().ObjectCount();
    BottleOf(bottle).Explosion();
    EXPECT_EQ(bottle.Xform().ChildCount(), 0u) << "the pieces left the bottle";
    EXPECT_FALSE(bottle.GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_FALSE(bottle.GetComponent<engine::MeshRenderer>()->IsEnabled());
    engine::GameObject* piece = w.World().Find("Piece5");
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_TRUE(piece->GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_EQ(piece->GetComponent<engine::MeshRenderer>()->material,
              bottle.GetComponent<engine::MeshRenderer>()->material)
        << "the shards are of the bottle's glass";
    const engine::Vec3 start = piece->Xform().Position();
    w.Seconds(0.3);
    const engine::Vec3 out = piece->Xform().Position() - start;
    EXPECT_GT(glm::length(out), 0.2f) << "pushed away from the bottle";
    EXPECT_GT(glm::dot(out, engine::Vec3(start.x, 0, start.z)), 0.0f) << "outward";
    w.Seconds(1.8);
    EXPECT_EQ(w.World().Find("BottlePieces"), nullptr) << "the bottle goes 2 s after the break";
    EXPECT_NE(w.World().Find("Piece5"), nullptr) << "its pieces fly on";
    w.Seconds(1.0);
    EXPECT_EQ(w.World().Find("Piece5"), nullptr) << "and go 3 s after the break";
    EXPECT_EQ(w.World().ObjectCount(), objectsBefore - 11);
}

TEST(BottleExplosion, SoundAndVibrationFollowTheStoredSwitches) {
    struct Case {
        int sound;
        int vibration;
        int expectSounds;
        int expectPulses;
    };
    const Case cases[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", vibration " << c.vibration);
        GameWorld w;
        w.AddPlayControllerAndSounds();
        w.Prefs().SetInt("soundsPref", c.sound);
        w.Prefs().SetInt("vibrationPref", c.vibration);
        engine::GameObject& bottle = w.Spawn("BottleWine", {});
        w.Frames(2);
        BottleOf(bottle).Explosion();
        BottleOf(bottle).Explosion();  // broken already: no second sound or pulse
        w.Frames(2);
        EXPECT_EQ(w.PlaysOf("GlassBreakThick"), c.expectSounds);
        EXPECT_EQ(w.Haptics().CountOf(platform::HapticPreset::RigidImpact), c.expectPulses);
    }
}

TEST(BottleExplosion, BarrelDamageIsIgnoredButTheFloorBelowBreaksIt) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    w.Floor({0, 0, 0});
    w.Floor({30, 0, 0}, "Environmant");
    engine::GameObject& standing = w.Spawn("BottleBeer", {0, 0, 0});
    w.Frames(2);
    GameWorld::LevelOf(2);
    w.World().SendMessage(standing, kApplyDamage, engine::SendMessageOptions::RequireReceiver);
    w.Seconds(0.5);
    EXPECT_FALSE(BottleOf(standing).IsBroken());
    EXPECT_EQ(Constants::targetHitCounter, 0);

    engine::GameObject& falling = w.Spawn("BottleBeer", {30, 0.5f, 0});
    w.Seconds(1.0);
    EXPECT_TRUE(BottleOf(falling).IsBroken()) << "knocked onto the \"Environmant\" floor";
    EXPECT_EQ(Constants::targetHitCounter, 1);
}

TEST(BottleExplosion, APushedBottleReportsMovingUntilItRestsAgain) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    w.Floor({0, 0, 0});
    engine::GameObject& bottle = w.Spawn("BottleFlask", {0, 0, 0});
    w.Seconds(3.0);
    EXPECT_FALSE(Constants::bollteIsMovingOrNot) << "standing";
    bottle.GetComponent<engine::RigidBody>()->AddForce({0.6f, 0.0f, 0.0f},
                                                       engine::ForceMode::VelocityChange);
    w.Seconds(0.6);
    EXPECT_TRUE(Constants::bollteIsMovingOrNot);
    bool restsAgain = false;
    for (int i = 0; i < 20 && !restsAgain; ++i) {
        w.Seconds(0.5);
        restsAgain = !Constants::bollteIsMovingOrNot;
    }
    EXPECT_TRUE(restsAgain) << "still reported moving 10 s after the push";
    EXPECT_FALSE(BottleOf(bottle).IsBroken());
}

TEST(BottleExplosion, RewardAndCashCopiesAppearWhereItBroke) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    engine::GameObject& bottle = w.Spawn("BottleBeer", {3, 0, 0});  // leaves a coin
    bottle.Xform().SetEulerAngles({0, 30, 0});
    BottleOf(bottle).reward = {"CoinSparkle"};
    w.Frames(2);
    const engine::Vec3 p = bottle.Xform().Position();
    BottleOf(bottle).Explosion();
    engine::GameObject* coin = w.World().Find("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(glm::distance(coin->Xform().Position(), p), 0.0f, 1e-5f);
    engine::GameObject* reward = w.World().Find("CoinSparkle");
    ASSERT_NE(reward, nullptr);
    EXPECT_NEAR(glm::distance(reward->Xform().Position(), p), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(reward->Xform().Rotation(), bottle.Xform().Rotation())), 1.0f,
                1e-5f)
        << "with the bottle's rotation";
}

TEST(BottleExplosion, IncompleteSceneDataIsNamedAndTheBottleStillCountsOnce) {
    struct Case {
        const char* label;
        bool effectMode;
        bool renderer;
        bool collider;
        bool pieceBody;
        float radius;
        float power;
        const char* expectError;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"effect mode without a renderer", true, false, true, true, 1, 1,
         "Bad: BottleExplosion (effect mode): no MeshRenderer on the bottle"},
        {"no collider", true, true, false, true, 1, 1,
         "Bad: BottleExplosion (effect mode): no collider on the bottle"},
        {"a piece without a body", false, true, true, false, 1, 1,
         "Bad: BottleExplosion (pieces mode): piece \"Piece\" has no RigidBody"},
        {"radius not a number", true, true, true, true, nan, 1,
         "Bad: BottleExplosion: field \"explosiveRadius\" is nan; using 20"},
        {"negative power", true, true, true, true, 1, -5,
         "Bad: BottleExplosion: field \"explosivePower\" is -5; using 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld w;
        w.AddPlayControllerAndSounds();
        engine::LogCapture log;
        engine::GameObject& bad = w.World().CreateObject("Bad");
        if (c.renderer) {
            bad.AddComponent<engine::MeshRenderer>();
        }
        if (c.collider) {
            bad.AddComponent<engine::BoxCollider>();
        }
        if (!c.effectMode) {
            engine::GameObject& piece = w.World().CreateObject("Piece", &bad.Xform());
            piece.AddComponent<engine::BoxCollider>();
            if (c.pieceBody) {
                piece.AddComponent<engine::RigidBody>();
            }
        }
        auto& bottle = bad.AddComponent<BottleExplosion>();
        if (c.effectMode) {
            bottle.bottleExplosion = {"GlassShatter"};
        }
        bottle.explosiveBottle = true;
        bottle.explosiveRadius = c.radius;
        bottle.explosivePower = c.power;
        w.Frames(1);
        EXPECT_EQ(log.Count(c.expectError), 1)
            << "errors: " << log.Texts(engine::LogLevel::Error).size();
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
        GameWorld::LevelOf(1);
        bottle.Explosion();
        bottle.Explosion();
        EXPECT_TRUE(bottle.IsBroken());
        EXPECT_EQ(Constants::targetHitCounter, 1);
        EXPECT_TRUE(w.CompletionStarted());
        w.Seconds(2.5);
        EXPECT_EQ(w.World().Find("Bad"), nullptr);
    }
}

TEST(BottleExplosion, AimedAtFindsTheStandingBottleOfAPoint) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    w.Floor({0, 0, 0});
    BottleExplosion& left = BottleOf(w.Spawn("BottleWine", {-1, 0, 0}));
    BottleExplosion& right = BottleOf(w.Spawn("BottleSoda", {1, 0, 0}));
    w.Frames(2);
    // The aim ray met the right bottle's surface (its hull: radius 0.033 at mid-height).
    const auto hit = w.Physics().RayCast({1, 0.1f, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(BottleExplosion::AimedAt(w.World(), hit->point), &right);
    // A point off every bottle: the nearest standing one.
    EXPECT_EQ(BottleExplosion::AimedAt(w.World(), {-0.7f, 2, 0}), &left);
    left.Explosion();
    EXPECT_EQ(BottleExplosion::AimedAt(w.World(), {-0.7f, 2, 0}), &right) << "broken ones drop out";
    right.Explosion();
    EXPECT_EQ(BottleExplosion::AimedAt(w.World(), {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace game::test
