// The bottles' collision shapes against what a player sees and does: a bottle stands on a board
// and is asleep from its first frame (one dropped falls first), a sleeping bottle still breaks when
// shot or caught in a blast, and a shot along the crosshair meets the hull where the drawn bottle
// is (its neck) and not two pixels beside its outline.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/state/Constants.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr const char* kStandingTemplates[] = {"BottleBeer",  "BottleSoda",      "BottleWine",
                                              "BottleFlask", "BottleExplosive", "BottleAmmo"};

class BottleShapeTest : public ::testing::Test {
protected:
    BottleShapeTest() {
        // An untagged board: bottles that fall on it do not break.
        engine::GameObject& board = game.World().CreateObject("Board");
        board.Xform().SetPosition({0, -0.1f, 0});
        board.AddComponent<engine::BoxCollider>().SetSize({20, 0.2f, 20});
    }
    engine::GameObject& Spawn(const char* templateName, Vec3 at, float yawDegrees = 0.0f) {
        engine::GameObject* object = game.World().Instantiate(
            templateName, at, engine::QuatFromEulerDegrees({0, yawDegrees, 0}));
        EXPECT_NE(object, nullptr) << templateName;
        return *object;
    }
    static bool Broken(engine::GameObject& bottle) {
        return bottle.GetComponent<BottleExplosion>()->IsBroken();
    }
    static bool Asleep(engine::GameObject& bottle) {
        return bottle.GetComponent<engine::RigidBody>()->IsSleeping();
    }

    GameWorld game;
};

TEST_F(BottleShapeTest, EveryBottleStandsUprightOnABoardAndFallsAsleep) {
    std::vector<engine::GameObject*> bottles;
    for (size_t i = 0; i < std::size(kStandingTemplates); ++i) {
        bottles.push_back(&Spawn(kStandingTemplates[i], {0.3f * static_cast<float>(i), 0, 0}));
    }
    game.Seconds(3.0);
    for (size_t i = 0; i < bottles.size(); ++i) {
        SCOPED_TRACE(kStandingTemplates[i]);
        EXPECT_GT(bottles[i]->Xform().Up().y, 0.999f);
        EXPECT_NEAR(bottles[i]->Xform().Position().y, 0.0f, 0.005f) << "on the board";
        EXPECT_TRUE(Asleep(*bottles[i]));
        EXPECT_FALSE(Broken(*bottles[i]));
    }
}

TEST_F(BottleShapeTest, ABottleStandingOnABoardStartsAsleepOneInTheAirFallsWokenBothStand) {
    std::vector<engine::GameObject*> standing, dropped;
    for (size_t i = 0; i < std::size(kStandingTemplates); ++i) {
        const float x = 0.3f * static_cast<float>(i);
        standing.push_back(&Spawn(kStandingTemplates[i], {x, 0, 0}));
        dropped.push_back(&Spawn(kStandingTemplates[i], {x, 0.3f, 1.0f}));
    }
    game.Frames(1);
    for (size_t i = 0; i < standing.size(); ++i) {
        SCOPED_TRACE(kStandingTemplates[i]);
        EXPECT_TRUE(Asleep(*standing[i])) << "from its first frame";
        EXPECT_FALSE(Asleep(*dropped[i]));
        standing[i]->GetComponent<engine::RigidBody>()->WakeUp();
    }
    game.Seconds(3.0);
    for (size_t i = 0; i < standing.size(); ++i) {
        SCOPED_TRACE(kStandingTemplates[i]);
        for (engine::GameObject* bottle : {standing[i], dropped[i]}) {
            EXPECT_GT(bottle->Xform().Up().y, 0.999f);
            EXPECT_NEAR(bottle->Xform().Position().y, 0.0f, 0.005f) << "on the board";
        }
        EXPECT_TRUE(Asleep(*standing[i])) << "asleep again";
    }
}

class SleepingBottleTest : public BottleShapeTest, public ::testing::WithParamInterface<double> {};

// Asleep from the start, never stepped, and asleep after settling.
TEST_P(SleepingBottleTest, BreaksWhenShotAndWhenABlastReachesIt) {
    engine::GameObject& shot = Spawn("BottleBeer", {-1.0f, 0, 0});
    engine::GameObject& explosive = Spawn("BottleExplosive", {1.0f, 0, 0});
    engine::GameObject& neighbour = Spawn("BottleSoda", {1.4f, 0, 0});
    game.Seconds(GetParam());
    ASSERT_TRUE(Asleep(shot) && Asleep(explosive) && Asleep(neighbour));
    Constants::totalTargets = 3;

    game.World().Instantiate("PlayerBullet", {-1.0f, 0.08f, 3.0f}, engine::Quat(1, 0, 0, 0));
    game.Seconds(0.5);
    EXPECT_TRUE(Broken(shot));
    EXPECT_FALSE(Broken(neighbour));

    game.World().Instantiate("PlayerBullet", {1.0f, 0.06f, 3.0f}, engine::Quat(1, 0, 0, 0));
    game.Seconds(0.5);
    EXPECT_TRUE(Broken(explosive));
    EXPECT_TRUE(Broken(neighbour)) << "asleep, 0.4 m from the blast";
}

INSTANTIATE_TEST_SUITE_P(SettledFor, SleepingBottleTest, ::testing::Values(1.0 / 60.0, 3.0));

// A level's view: 40 degrees of field across 720 pixels, the bottle 6 m away.
constexpr float kDistance = 6.0f;
const float kPixel = 2.0f * kDistance * std::tan(glm::radians(20.0f)) / 720.0f;

TEST_F(BottleShapeTest, TheCrosshairHitsTheNeckAndMissesTwoPixelsBesideTheDrawnOutline) {
    struct Case {
        const char* bottle;
        float neckY, neckRadius;  // the drawn neck: a height and its radius there
        float bodyY, bodyRadius;  // the drawn body
        bool neckOutline;         // the hull follows the neck's outline
    };
    // Radii from the bottle meshes' profiles. The round bottle's long thin neck rises from a
    // wide belly, and a convex hull cannot come in that close: only its neck's centre and its
    // belly are checked.
    const Case cases[] = {
        {"BottleBeer", 0.200f, 0.0140f, 0.070f, 0.031f, true},
        {"BottleSoda", 0.230f, 0.0135f, 0.130f, 0.033f, true},
        {"BottleWine", 0.275f, 0.0142f, 0.100f, 0.038f, true},
        {"BottleFlask", 0.160f, 0.0110f, 0.058f, 0.055f, false},
    };
    auto& physics = *game.World().Service<engine::PhysicsWorld>();
    for (const Case& c : cases) {
        for (const float yaw : {0.0f, 15.0f, 30.0f, 45.0f, 90.0f}) {
            SCOPED_TRACE(std::string(c.bottle) + " turned " + std::to_string(yaw));
            engine::GameObject& bottle = Spawn(c.bottle, {0, 0, 0}, yaw);
            game.Frames(1);
            auto hitsBottle = [&](float x, float y) {
                const auto hit = physics.RayCast({x, y, kDistance}, {0, 0, -1});
                return hit && hit->object == &bottle;
            };
            EXPECT_TRUE(hitsBottle(0.0f, c.neckY)) << "the crosshair on the neck";
            EXPECT_TRUE(hitsBottle(c.bodyRadius - kPixel, c.bodyY)) << "a pixel inside the body";
            EXPECT_FALSE(hitsBottle(c.bodyRadius + 2.0f * kPixel, c.bodyY))
                << "two pixels beside the body";
            if (c.neckOutline) {
                EXPECT_FALSE(hitsBottle(c.neckRadius + 2.0f * kPixel, c.neckY))
                    << "two pixels beside the neck";
                EXPECT_FALSE(hitsBottle(-c.neckRadius - 2.0f * kPixel, c.neckY));
            }
            game.World().Destroy(bottle);
            game.Frames(1);
        }
    }
}

}  // namespace
}  // namespace game::test
