// Coin rewards: contacts by coin-collecting objects pay, others are only logged, and a body of
// several colliders landing on a coin pays once per touch.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/physics/RigidBody.h"
#include "game/world/AddRewardCollision.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

/// A dynamic body on `layer` made of `parts` boxes side by side (each on a child object of
/// the same layer when there are several), its bottom at `bottom`.
engine::GameObject& Collector(GameWorld& w, int layer, int parts, engine::Vec3 bottom) {
    engine::GameObject& body = w.World().CreateObject("Collector");
    body.SetLayer(layer);
    body.Xform().SetPosition(bottom + engine::Vec3(0, 0.05f, 0));
    for (int i = 0; i < parts; ++i) {
        engine::GameObject& part =
            parts == 1 ? body : w.World().CreateObject("Part", &body.Xform());
        part.SetLayer(layer);
        part.Xform().SetLocalPosition({(i - (parts - 1) * 0.5f) * 0.2f, 0, 0});
        part.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.1f, 0.2f});
    }
    body.AddComponent<engine::RigidBody>();
    return body;
}

/// A wide static coin slab whose top is at the origin.
AddRewardCollision& CoinSlab(GameWorld& w) {
    engine::GameObject& coin = w.World().CreateObject("CoinSlab");
    coin.Xform().SetPosition({0, -0.05f, 0});
    coin.AddComponent<engine::BoxCollider>().SetSize({2, 0.1f, 2});
    auto& reward = coin.AddComponent<AddRewardCollision>();
    reward.cashPrefab = {"CoinSparkle"};
    return reward;
}

TEST(AddRewardCollision, OnlyTheCollectingLayerPaysAndEveryContactIsLogged) {
    struct Case {
        int layer;
        int expectCoins;
    };
    for (const Case c : {Case{9, 0}, Case{10, 100}, Case{11, 0}}) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer);
        GameWorld w;
        w.AddPlayControllerAndSounds();
        engine::LogCapture log;
        CoinSlab(w);
        w.Prefs().SetInt("totalCoins", 40);
        Constants::currentLevelScore = 0;
        Collector(w, c.layer, 1, {0, 0.2f, 0});
        w.Seconds(1.0);
        EXPECT_TRUE(log.Contains("layer " + std::to_string(c.layer)));
        EXPECT_EQ(Constants::currentLevelScore, c.expectCoins);
        EXPECT_EQ(w.Prefs().GetInt("totalCoins"), 40 + c.expectCoins);
        EXPECT_EQ(w.World().Find("CoinSparkle") != nullptr, c.expectCoins > 0);
    }
}

TEST(AddRewardCollision, OneTouchOfManyCollidersPaysOnceAndEveryNewTouchPaysAgain) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    CoinSlab(w);
    Constants::currentLevelScore = 0;
    engine::GameObject& collector = Collector(w, 10, 3, {0, 0.1f, 0});
    w.Seconds(1.0);
    EXPECT_EQ(Constants::currentLevelScore, 100) << "three colliders, one touch";
    collector.Xform().SetPosition({0, 0.4f, 0});
    collector.GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 0});
    w.Seconds(1.0);
    EXPECT_EQ(Constants::currentLevelScore, 200) << "landing again pays again";
    EXPECT_EQ(w.Prefs().GetInt("totalCoins"), 200);
}

}  // namespace
}  // namespace game::test
