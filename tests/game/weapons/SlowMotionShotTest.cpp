// The shot at the last bottle with the slow-motion bullet rig as the game's template has it:
// the bullet camera takes over the view, the released bullet breaks the very bottle the aim
// ray met (moved or behind something), and a late break ends the level whatever happens.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderGather.h"
#include "game/GameMessages.h"
#include "game/weapons/BulletFlight.h"
#include "game/weapons/BulletMover.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

const engine::Vec3 kMuzzle(0.0f, 0.12f, 3.0f);

/// A bottle on a floor, the player's view and the crosshair, in a level of one bottle.
struct ShotWorld {
    ShotWorld() {
        w.AddPlayControllerAndSounds();
        w.Floor({0, 0, 0});
        bottle = w.Spawn("BottleWine", {0, 0, 0}).GetComponent<BottleExplosion>();
        // The player's own view, as the rig stands in a level.
        engine::GameObject& view = w.World().CreateObject("PlayerCamera");
        view.SetTag("MainCamera");
        view.Xform().SetPosition(kMuzzle + engine::Vec3(0, 0.05f, 0.2f));
        view.AddComponent<engine::Camera>();
        crosshair = &w.World().CreateObject("Crosshair");
        GameUiController::instance.Get()->crosshair.Reset(crosshair);
        w.Frames(2);
        GameWorld::LevelOf(1);
    }
    /// Fires the rig at where a ray from the muzzle meets the bottle; returns the rig.
    engine::GameObject& Fire() {
        const auto hit = w.Physics().RayCast(kMuzzle, {0, 0, -1});
        SHATTER_ASSERT(hit && hit->object == &bottle->Owner(), "the aim rests on the bottle");
        aimed = hit->point;
        engine::GameObject& rig = w.Spawn("SlowMotionBullet", kMuzzle);
        w.World().SendMessage(rig, kBulletFire, aimed);
        return rig;
    }
    /// Frames until the bottle broke (at most `frames`); the frame count, -1 if it did not.
    int FramesToBreak(int frames, const std::function<void(int)>& eachFrame = {}) {
        for (int i = 0; i < frames; ++i) {
            if (eachFrame) {
                eachFrame(i);
            }
            w.Frames(1);
            if (bottle->IsBroken()) {
                return i + 1;
            }
        }
        return -1;
    }

    GameWorld w;
    BottleExplosion* bottle = nullptr;
    engine::GameObject* crosshair = nullptr;
    engine::Vec3 aimed{0.0f};
};

class SlowMotionShotTest : public ::testing::Test, protected ShotWorld {};

TEST_F(SlowMotionShotTest, TheBulletCameraRidesBehindTheBulletThatBreaksTheBottle) {
    engine::GameObject& rig = Fire();
    EXPECT_FALSE(crosshair->ActiveSelf());
    engine::GameObject* bullet = w.World().Find("SlowMotionBullet/Bullet");
    ASSERT_NE(bullet, nullptr);
    auto* camera = w.World().Find("SlowMotionBullet/CameraRig/BulletCamera");
    ASSERT_NE(camera, nullptr);

    // Mid-glide the view is the bullet camera's, looking at the bottle past the bullet.
    w.Frames(8);
    engine::RenderGather gather;
    engine::RenderFrame frame;
    gather.Collect(w.World(), frame);
    ASSERT_FALSE(frame.views.empty());
    EXPECT_NEAR(glm::distance(frame.views.front().position, camera->Xform().Position()), 0.0f,
                1e-4f);
    EXPECT_GT(glm::dot(frame.views.front().forward, glm::normalize(aimed - kMuzzle)), 0.99f);
    EXPECT_GT(glm::dot(bullet->Xform().Position() - camera->Xform().Position(),
                       frame.views.front().forward),
              0.05f)
        << "the bullet flies in front of the camera";

    auto* mover = rig.GetComponent<BulletMover>();
    int released = -1;
    const int broke = FramesToBreak(120, [&](int i) {
        if (released < 0 && mover->IsFinished()) {
            released = i;
        }
    });
    ASSERT_GT(broke, 0);
    EXPECT_GE(broke, released) << "the bullet is let go before it breaks the bottle";
    EXPECT_TRUE(w.CompletionStarted());
    EXPECT_EQ(Constants::targetHitCounter, 1);
    EXPECT_NE(rig.Xform().Position(), aimed) << "the bullet arrives before the camera";
    EXPECT_EQ(w.World().Find("Bullet"), nullptr) << "the bullet is gone once it arrived";
    w.Frames(2);
    EXPECT_TRUE(camera->GetComponent<engine::Animator>()->IsInState("Finish"));
    w.Seconds(0.5);
    EXPECT_EQ(rig.Xform().Position(), aimed) << "the glide ends on the aimed point";
}

TEST(SlowMotionShot, TheBulletFindsItsBottleMovedOrBehindSomething) {
    struct Case {
        const char* label;
        std::function<void(GameWorld&, BottleExplosion&)> meanwhile;
    };
    const Case cases[] = {
        {"knocked aside after the shot",
         [](GameWorld&, BottleExplosion& b) {
             b.Owner().GetComponent<engine::RigidBody>()->AddForce(
                 {1.2f, 0, 0}, engine::ForceMode::VelocityChange);
         }},
        {"a board put in the way",
         [](GameWorld& world, BottleExplosion&) {
             engine::GameObject& board = world.World().CreateObject("Board");
             board.Xform().SetPosition({0, 0.12f, 1.5f});
             board.AddComponent<engine::BoxCollider>().SetSize({2, 2, 0.05f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShotWorld shot;
        shot.Fire();
        c.meanwhile(shot.w, *shot.bottle);
        const int broke = shot.FramesToBreak(120);
        EXPECT_GT(broke, 0);
        EXPECT_LT(broke, 60) << "broken by the bullet, well before the late break";
        EXPECT_TRUE(shot.w.CompletionStarted());
    }
}

TEST_F(SlowMotionShotTest, WithoutItsBulletTheBottleBreaksThreeSecondsOfGameTimeAfterTheShot) {
    engine::LogCapture log;
    engine::GameObject& rig = w.Spawn("SlowMotionBullet", kMuzzle);
    w.World().Destroy(*w.World().Find("SlowMotionBullet/Bullet"));
    w.Frames(1);
    const auto hit = w.Physics().RayCast(kMuzzle, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    w.World().SendMessage(rig, kBulletFire, hit->point);
    w.Seconds(1.0);
    w.World().Time().SetTimeScale(0.0f);  // a pause holds the late break too
    w.Seconds(2.0);
    w.World().Time().SetTimeScale(1.0f);
    w.Seconds(1.9);
    EXPECT_FALSE(bottle->IsBroken());
    EXPECT_TRUE(log.Contains("no direct child named \"Bullet\""));
    w.Seconds(0.15);
    EXPECT_TRUE(bottle->IsBroken());
    EXPECT_TRUE(w.CompletionStarted()) << "the level ends although the bullet never came";
}

}  // namespace
}  // namespace game::test
