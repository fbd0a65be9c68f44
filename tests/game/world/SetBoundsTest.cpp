// The box around each set: a bottle thrown out of it breaks and counts as on the floor, one
// inside is left alone, and each set template's box holds the play and ends past its walls.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/physics/RigidBody.h"
#include "game/state/Constants.h"
#include "game/world/BottleExplosion.h"
#include "game/world/SetBounds.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using engine::Vec3;

TEST(SetBounds, ABottleThrownOutOfTheSetBreaksAndCountsAndOneInsideStands) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    engine::GameObject& level = w.World().CreateObject("Level");
    engine::GameObject* set = w.World().Instantiate("SetIndoorRange", Vec3(0.0f),
                                                    engine::Quat(1, 0, 0, 0), &level.Xform());
    ASSERT_NE(set, nullptr);
    w.Floor({0, 1, 0});  // untagged: nothing breaks on it
    engine::GameObject* standing =
        w.World().Instantiate("BottleBeer", {0, 1, 0}, engine::Quat(1, 0, 0, 0), &level.Xform());
    engine::GameObject* thrown =
        w.World().Instantiate("BottleBeer", {3, 3, -2}, engine::Quat(1, 0, 0, 0), &level.Xform());
    ASSERT_TRUE(standing && thrown);
    GameWorld::LevelOf(2);
    w.Frames(1);
    // Up over the side wall, as a blast throws it.
    thrown->GetComponent<engine::RigidBody>()->SetVelocity({6, 8, 0});
    const engine::WeakRef<BottleExplosion> out(thrown->GetComponent<BottleExplosion>());
    w.Seconds(0.5);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->IsBroken()) << "it left through the ceiling";
    w.Seconds(2.0);
    EXPECT_FALSE(standing->GetComponent<BottleExplosion>()->IsBroken());
    EXPECT_EQ(Constants::targetHitCounter, 1);
    EXPECT_FALSE(w.CompletionStarted());
}

TEST(SetBounds, EachSetHoldsThePlayAndEndsPastItsWalls) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    struct Case {
        const char* set;
        Vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {"SetIndoorRange", {0, 1.6f, 6}, true},     // the player
        {"SetIndoorRange", {4, 0.05f, -14}, true},  // a far corner on the floor
        {"SetIndoorRange", {6.5f, 2, 0}, false},    // beyond the right wall
        {"SetIndoorRange", {0, 3.7f, -3}, false},   // above the ceiling
        {"SetIndoorRange", {0, -1.2f, -3}, false},  // under the floor
        {"SetBackyard", {0, 1.6f, 6}, true},
        {"SetBackyard", {-9, 6.5f, -2}, true},   // on the house's roof
        {"SetBackyard", {0, 0.5f, -25}, false},  // past the lawn's far edge
        {"SetBackyard", {21, 0.5f, 0}, false},
        {"SetWarehouse", {0, 1.6f, 6}, true},
        {"SetWarehouse", {-8.5f, 4, -12}, true},  // on a rack
        {"SetWarehouse", {0, 2, -18.5f}, false},  // beyond the back wall
        {"SetWarehouse", {0, 8.5f, 0}, false},    // above the roof
    };
    for (const Case& c : cases) {
        engine::GameObject* set =
            w.World().Instantiate(c.set, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(set, nullptr) << c.set;
        const auto* bounds = set->GetComponent<SetBounds>();
        ASSERT_NE(bounds, nullptr) << c.set;
        EXPECT_EQ(bounds->Contains(c.point), c.inside)
            << c.set << " at " << c.point.x << ", " << c.point.y << ", " << c.point.z;
        w.World().Destroy(*set);
        w.Frames(1);
    }
}

TEST(SetBounds, ABoxWithoutSizeIsLoggedAndBreaksNothing) {
    GameWorld w;
    w.AddPlayControllerAndSounds();
    engine::LogCapture log;
    engine::GameObject& level = w.World().CreateObject("Level");
    engine::GameObject& set = w.World().CreateObject("Set", &level.Xform());
    set.AddComponent<SetBounds>();
    engine::GameObject* bottle =
        w.World().Instantiate("BottleBeer", {0, 5, 0}, engine::Quat(1, 0, 0, 0), &level.Xform());
    ASSERT_NE(bottle, nullptr);
    w.Seconds(1.0);
    EXPECT_EQ(log.Count("Level/Set: SetBounds: field \"size\" (0, 0, 0) is not a positive box"), 1);
    EXPECT_FALSE(bottle->GetComponent<BottleExplosion>()->IsBroken());
}

}  // namespace
}  // namespace game::test
