// The guns in hand as the "Game" scene poses them: shots leave from where they always did, the
// barrel points at the crosshair's far point, and the model (hand and sleeve included) stays
// clear of the fire button and the ammo panel from 4:3 to 21:9.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ScreenBounds.h"

namespace game::test {
namespace {

struct Rig {
    const char* path;
    /// Where the muzzle sat in the camera's space before the model was posed in a hand: the
    /// ledges a shot clears were tuned from there.
    engine::Vec3 muzzle;
    /// Where spent casings start: a casing flies through the first metres of a shot's path.
    engine::Vec3 casingPort;
};

constexpr Rig kRigs[] = {
    {"Players/HandgunRig/Camera", {0.13f, -0.09f, -0.45f}, {0.0525f, -0.0464f, -0.4073f}},
    {"Players/AutomaticRig/Camera", {0.14f, -0.135f, -0.62f}, {0.0636f, -0.0763f, -0.4707f}},
    {"Players/RifleRig/Camera", {0.14f, -0.13f, -0.91f}, {0.062f, -0.0917f, -0.5146f}},
};

class ViewModelPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Prefs().SetInt("preferancesSet", 1);
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    }
    /// Found active or not: only the chosen weapon's rig is active.
    engine::Transform& Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = game.World().Find(path.substr(0, slash));
        engine::Transform* found = root ? root->Xform().Find(path.substr(slash + 1)) : nullptr;
        SHATTER_ASSERT(found, "the scene has the object");
        return *found;
    }
    engine::UiBox GunOnScreen(const engine::Transform& camera, engine::Vec2 screen) {
        return MeshesOnScreen(*camera.Owner().GetComponent<engine::Camera>(), *camera.Find("Gun"),
                              screen);
    }

    GameWorld game;
};

TEST_F(ViewModelPoseTest, ShotsAndCasingsLeaveFromThePointsTheLedgesWereTunedFor) {
    for (const Rig& rig : kRigs) {
        const engine::Transform& camera = Find(rig.path);
        const engine::Transform& muzzle = *camera.Find("Gun/Body/Muzzle");
        const engine::Vec3 at = camera.InverseTransformPoint(muzzle.Position());
        EXPECT_NEAR(at.x, rig.muzzle.x, 1e-3f) << rig.path;
        EXPECT_NEAR(at.y, rig.muzzle.y, 1e-3f) << rig.path;
        EXPECT_NEAR(at.z, rig.muzzle.z, 1e-3f) << rig.path;
        const engine::Vec3 port =
            camera.InverseTransformPoint(camera.Find("Gun/Body/CasingPort")->Position());
        EXPECT_LT(glm::length(port - rig.casingPort), 1e-3f) << rig.path << ": casing port";
        // Bullets start turned as the muzzle is (the slow-motion bullet's camera rides them):
        // square with the view, whatever the model's pose.
        const glm::quat turn = glm::inverse(camera.Rotation()) * muzzle.Rotation();
        const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(turn.w))));
        EXPECT_LT(degrees, 0.1f) << rig.path;
    }
}

TEST_F(ViewModelPoseTest, TheRecoilLeavesTheMuzzlePointWhereItIs) {
    for (const Rig& rig : kRigs) {
        for (const Rig& other : kRigs) {
            Find(other.path).Parent()->Owner().SetActive(&other == &rig);
        }
        game.Frames(1);
        const engine::Transform& camera = Find(rig.path);
        const engine::Transform& muzzle = *camera.Find("Gun/Body/Muzzle");
        auto* animator = camera.Find("Gun")->Owner().GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << rig.path;
        animator->Play("Fire");
        float furthest = 0.0f;
        const engine::Transform& slide = *camera.Find("Gun/Body/Parts/Slide");
        const engine::Vec3 slideAtRest = camera.InverseTransformPoint(slide.Position());
        float kicked = 0.0f;
        // Every frame of the clip: the gun kicks, the point shots leave from does not.
        for (int frame = 0; frame < 15; ++frame) {
            game.Frames(1);
            const engine::Vec3 at = camera.InverseTransformPoint(muzzle.Position());
            furthest = std::max(furthest, glm::length(at - rig.muzzle));
            kicked = std::max(
                kicked, glm::length(camera.InverseTransformPoint(slide.Position()) - slideAtRest));
        }
        EXPECT_LT(furthest, 1e-4f) << rig.path;
        EXPECT_GT(kicked, 0.02f) << rig.path << ": the gun kicks back";
    }
}

TEST_F(ViewModelPoseTest, TheBarrelPointsAtTheCrosshairsFarPoint) {
    for (const Rig& rig : kRigs) {
        const engine::Transform& camera = Find(rig.path);
        const engine::Transform& body = *camera.Find("Gun/Body");
        const engine::Vec3 at = camera.InverseTransformPoint(body.Position());
        const engine::Vec3 forward =
            glm::normalize(camera.InverseTransformPoint(body.Position() + body.Forward()) - at);
        const engine::Vec3 toFarPoint = glm::normalize(engine::Vec3(0, 0, -10) - at);
        EXPECT_GT(glm::dot(forward, toFarPoint), std::cos(glm::radians(4.0f))) << rig.path;
    }
}

TEST_F(ViewModelPoseTest, TheGunInHandStaysClearOfTheFireButtonAndTheAmmoPanel) {
    const engine::Vec2 screens[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {2520, 1080}};
    game.Frames(1);
    game.World().SendMessage(Find("UI/Menu/PlayButton").Owner(), engine::Button::kClick);
    auto* ui = game.World().Service<engine::UiSystem>();
    for (const engine::Vec2 screen : screens) {
        ui->SetFallbackScreenSize(screen);
        game.Frames(1);
        const engine::UiBox fire =
            Find("UI/HUD/FireButton").Owner().GetComponent<engine::UiRect>()->ScreenBox();
        const engine::UiBox ammo =
            Find("UI/HUD/Ammo").Owner().GetComponent<engine::UiRect>()->ScreenBox();
        ASSERT_GT(fire.Size().x, 0.0f);
        for (const Rig& rig : kRigs) {
            const engine::UiBox gun = GunOnScreen(Find(rig.path), screen);
            const std::string where =
                fmt::format("{} at {}x{}: gun {},{}..{},{}", rig.path, screen.x, screen.y,
                            gun.min.x, gun.min.y, gun.max.x, gun.max.y);
            EXPECT_TRUE(gun.Intersect(fire).IsEmpty()) << where << " over the fire button";
            EXPECT_TRUE(gun.Intersect(ammo).IsEmpty()) << where << " over the ammo panel";
            // In sight: the gun reaches well up into the picture.
            EXPECT_LT(gun.min.y, screen.y * 0.75f) << where;
        }
    }
}

}  // namespace
}  // namespace game::test
