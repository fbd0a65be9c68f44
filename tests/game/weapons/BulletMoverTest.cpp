// The slow-motion glide of the bullet rig, frame by frame: its two speeds, the halfway
// actions, the pause, and the spin of the bullet model.

#include <gtest/gtest.h>

#include "engine/anim/AnimSetup.h"
#include "engine/anim/Animator.h"
#include "game/GameMessages.h"
#include "game/weapons/BulletMover.h"
#include "game/weapons/RotatBullet.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

/// The rig as the template contract has it: the root with the mover, a camera animator on
/// the first child's first child, and a direct child "Bullet" with the spin.
class BulletMoverTest : public ::testing::Test {
protected:
    BulletMoverTest() {
        engine::InstallAnimation(game.World());
        engine::World& w = game.World();
        root = &w.CreateObject("SlowMotionBullet");
        root->SetActive(false);
        engine::GameObject& pivot = w.CreateObject("CameraRig", &root->Xform());
        engine::GameObject& camera = w.CreateObject("Camera", &pivot.Xform());
        animator = &camera.AddComponent<engine::Animator>();
        animator->controller = "BulletCamera";
        bullet = &w.CreateObject("Bullet", &root->Xform());
        bullet->Xform().SetLocalPosition({0.0f, 0.0f, -0.2f});
        bullet->AddComponent<RotatBullet>();
        mover = &root->AddComponent<BulletMover>();
        root->SetActive(true);
        game.Frames(1);
    }
    bool Released() const { return bullet->Xform().Parent() == nullptr; }

    GameWorld game;
    engine::GameObject* root = nullptr;
    engine::GameObject* bullet = nullptr;
    engine::Animator* animator = nullptr;
    BulletMover* mover = nullptr;
};

TEST_F(BulletMoverTest, ThreeUnitsGlideSlowThenFastAndStopOnTheTarget) {
    const engine::Vec3 target(0.0f, 0.0f, -3.0f);
    ASSERT_TRUE(game.World().SendMessage(*root, kBulletFire, target));
    EXPECT_FLOAT_EQ(mover->StartDistance(), 3.0f);

    int halfwayFrame = -1;
    int frame = 0;
    for (; frame < 100 && root->Xform().Position() != target; ++frame) {
        const engine::Vec3 before = root->Xform().Position();
        const float left = glm::distance(before, target);
        const engine::Vec3 bulletBefore = bullet->Xform().Position();
        game.Frames(1);
        const float moved = glm::distance(before, root->Xform().Position());
        SCOPED_TRACE(testing::Message() << "frame " << frame << ", " << left << " left");
        EXPECT_NEAR(moved, left >= 1.5f ? 0.1f : std::min(0.3f, left), 1e-5f);
        const bool halfwayNow = animator->GetBool("Finish");
        if (halfwayFrame < 0 && halfwayNow) {
            halfwayFrame = frame;
            EXPECT_LE(left, 1.5f) << "not before halfway";
            EXPECT_TRUE(Released());
            // It keeps its world place when released.
            EXPECT_NEAR(glm::distance(bullet->Xform().Position(), bulletBefore), 0.0f, 1e-5f);
            animator->SetBool("Finish", false);  // a second halfway action would set it again
        } else if (halfwayFrame < 0) {
            EXPECT_GT(left, 1.5f) << "the halfway actions are late";
            EXPECT_FALSE(Released());
        } else {
            EXPECT_FALSE(halfwayNow) << "the halfway actions ran twice";
        }
    }
    EXPECT_GE(halfwayFrame, 14);
    EXPECT_EQ(root->Xform().Position(), target) << "exactly on the target";
    EXPECT_LE(frame, 21);  // 15 or 16 slow steps (float rounding), then 5 fast ones
    game.Frames(10);
    EXPECT_EQ(root->Xform().Position(), target) << "it stays there";
}

TEST_F(BulletMoverTest, TargetAtTheStartFinishesAtOnceWithoutMoving) {
    const engine::Vec3 start(1.0f, 2.0f, 3.0f);
    root->Xform().SetPosition(start);
    mover->BulletFire(start);
    EXPECT_EQ(mover->StartDistance(), 0.0f);
    game.Frames(1);
    EXPECT_TRUE(mover->IsFinished());
    EXPECT_TRUE(animator->GetBool("Finish"));
    EXPECT_TRUE(Released());
    EXPECT_EQ(root->Xform().Position(), start);
}

TEST_F(BulletMoverTest, NothingMovesBeforeTheShotOrDuringAPauseButTheSpin) {
    const engine::Vec3 start = root->Xform().Position();
    game.Frames(5);
    EXPECT_EQ(root->Xform().Position(), start) << "no \"BulletFire\": it stays where it is";

    mover->BulletFire({0.0f, 0.0f, -10.0f});
    game.Frames(3);
    const engine::Vec3 held = root->Xform().Position();
    EXPECT_NEAR(glm::distance(held, start), 0.3f, 1e-5f);
    game.World().Time().SetTimeScale(0.0f);
    const engine::Quat spinBefore = bullet->Xform().LocalRotation();
    game.Frames(1);
    EXPECT_EQ(root->Xform().Position(), held);
    // 20 degrees about the model's own forward axis, each frame, paused or not.
    const engine::Quat expected =
        spinBefore * glm::angleAxis(glm::radians(20.0f), engine::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(glm::abs(glm::dot(bullet->Xform().LocalRotation(), expected)), 1.0f, 1e-6f);
    game.Frames(8);
    EXPECT_EQ(root->Xform().Position(), held);
    EXPECT_NEAR(glm::length(bullet->Xform().Forward() - engine::Vec3(0, 0, -1)), 0.0f, 1e-5f)
        << "the spin keeps the flight axis";
    game.World().Time().SetTimeScale(1.0f);
    game.Frames(1);
    EXPECT_NEAR(glm::distance(root->Xform().Position(), held), 0.1f, 1e-5f);
}

}  // namespace
}  // namespace game::test
