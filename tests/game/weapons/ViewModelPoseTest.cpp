// The guns in hand as the "Game" scene poses them: shots leave from where they always did, the
// barrel points at the crosshair's far point, and the model (hand and sleeve included) stays
// clear of the fire button and the ammo panel from 4:3 to 21:9.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/support/GameWorld.h"

namespace game::test {
namespace {

struct Rig {
    const char* path;
    /// Where the muzzle sat in the camera's space before the model was posed in a hand: the
    /// ledges a shot clears were tuned from there.
    engine::Vec3 muzzle;
};

constexpr Rig kRigs[] = {
    {"Players/HandgunRig/Camera", {0.13f, -0.09f, -0.45f}},
    {"Players/AutomaticRig/Camera", {0.14f, -0.135f, -0.62f}},
    {"Players/RifleRig/Camera", {0.14f, -0.13f, -0.91f}},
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
    /// The screen box (pixels, y down) of what is in view of every mesh drawn under the gun:
    /// each mesh's bounding box, its edges cut where they leave the view (a sleeve that runs off
    /// the bottom of the screen covers only what is on it).
    engine::UiBox GunOnScreen(const engine::Transform& camera, engine::Vec2 screen) {
        const auto* lens = camera.Owner().GetComponent<engine::Camera>();
        const engine::Mat4 viewProjection =
            lens->ProjectionMatrix(screen.x / screen.y) * lens->ViewMatrix();
        std::vector<engine::MeshRenderer*> renderers;
        camera.Find("Gun")->Owner().GetComponentsInChildren(renderers, true);
        engine::UiBox box{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
        const auto add = [&](const glm::vec4& clip) {
            const engine::Vec2 pixel((clip.x / clip.w * 0.5f + 0.5f) * screen.x,
                                     (0.5f - clip.y / clip.w * 0.5f) * screen.y);
            box.min = glm::min(box.min, pixel);
            box.max = glm::max(box.max, pixel);
        };
        for (engine::MeshRenderer* renderer : renderers) {
            const std::shared_ptr<const engine::Mesh>& mesh = renderer->SharedMesh();
            if (!mesh) {
                continue;
            }
            const engine::Mat4 toClip = viewProjection * renderer->Owner().Xform().LocalToWorld();
            glm::vec4 corners[8];
            for (int c = 0; c < 8; ++c) {
                const engine::Vec3 local((c & 1) ? mesh->BoundsMax().x : mesh->BoundsMin().x,
                                         (c & 2) ? mesh->BoundsMax().y : mesh->BoundsMin().y,
                                         (c & 4) ? mesh->BoundsMax().z : mesh->BoundsMin().z);
                corners[c] = toClip * glm::vec4(local, 1.0f);
            }
            for (int from = 0; from < 8; ++from) {
                for (const int axis : {1, 2, 4}) {
                    if (from & axis) {
                        continue;
                    }
                    const glm::vec4 a = corners[from];
                    const glm::vec4 b = corners[from | axis];
                    // Cut the edge to the view: w ± x >= 0, w ± y >= 0, in front of the eye.
                    float t0 = 0.0f;
                    float t1 = 1.0f;
                    const auto cut = [&](float da, float db) {
                        if (da < 0.0f && db < 0.0f) {
                            t0 = 1.0f;
                            t1 = 0.0f;
                        } else if (da < 0.0f) {
                            t0 = std::max(t0, da / (da - db));
                        } else if (db < 0.0f) {
                            t1 = std::min(t1, da / (da - db));
                        }
                    };
                    cut(a.w + a.x, b.w + b.x);
                    cut(a.w - a.x, b.w - b.x);
                    cut(a.w + a.y, b.w + b.y);
                    cut(a.w - a.y, b.w - b.y);
                    cut(a.w - 1e-3f, b.w - 1e-3f);
                    if (t0 <= t1) {
                        add(glm::mix(a, b, t0));
                        add(glm::mix(a, b, t1));
                    }
                }
            }
        }
        return box;
    }

    GameWorld game;
};

TEST_F(ViewModelPoseTest, ShotsLeaveFromTheMuzzlePointTheLedgesWereTunedFor) {
    for (const Rig& rig : kRigs) {
        const engine::Transform& camera = Find(rig.path);
        const engine::Transform& muzzle = *camera.Find("Gun/Body/Muzzle");
        const engine::Vec3 at = camera.InverseTransformPoint(muzzle.Position());
        EXPECT_NEAR(at.x, rig.muzzle.x, 1e-3f) << rig.path;
        EXPECT_NEAR(at.y, rig.muzzle.y, 1e-3f) << rig.path;
        EXPECT_NEAR(at.z, rig.muzzle.z, 1e-3f) << rig.path;
        // Bullets start turned as the muzzle is (the slow-motion bullet's camera rides them):
        // square with the view, whatever the model's pose.
        const glm::quat turn = glm::inverse(camera.Rotation()) * muzzle.Rotation();
        const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(turn.w))));
        EXPECT_LT(degrees, 0.1f) << rig.path;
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
    game.World().SendMessage(Find("UI/Menu/PlayButton").Owner(), "Click");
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
