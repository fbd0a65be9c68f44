// A barrel blast shakes what is drawn, never where the player aims: the camera, the muzzle
// and the aim ray stay put while the image and the gun jolt; the shake settles on game
// time, fades with distance, and a paused or backgrounded game shows a still image.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderGather.h"
#include "game/GameMessages.h"
#include "game/world/BlastShake.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using engine::Vec3;

/// A player's camera carrying a gun with a muzzle, a wall to aim at, and the shake.
struct ShakeWorld {
    ShakeWorld() {
        w.AddPlayControllerAndSounds();
        w.Floor({0.0f, 0.0f, 0.0f});
        engine::GameObject& eye = w.World().CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.Xform().SetPosition({0.0f, 1.5f, 6.0f});
        eye.Xform().SetRotation(engine::QuatFromEulerDegrees({-4.0f, 10.0f, 0.0f}));
        camera = &eye.AddComponent<engine::Camera>();
        engine::GameObject& gunObject = w.World().CreateObject("Gun", &eye.Xform());
        gunObject.Xform().SetLocalPosition({0.2f, -0.2f, -0.5f});
        gun = &gunObject.AddComponent<engine::MeshRenderer>();
        gun->mesh = "box";
        muzzle = &w.World().CreateObject("Muzzle", &gunObject.Xform()).Xform();
        muzzle->SetLocalPosition({0.0f, 0.05f, -0.3f});
        engine::GameObject& wall = w.World().CreateObject("Wall");
        wall.Xform().SetPosition({0.0f, 1.5f, -6.0f});
        wall.AddComponent<engine::BoxCollider>().SetSize({30.0f, 10.0f, 0.5f});
        shake = &w.World().CreateObject("Effects").AddComponent<BlastShake>();
        w.Frames(1);
    }
    /// Where a shot fired now lands: the aim ray from the camera, as the gun casts it.
    Vec3 ShotLands() {
        const engine::Transform& eye = camera->Xform();
        const auto hit = w.Physics().RayCast(eye.Position(), eye.Forward());
        EXPECT_TRUE(hit.has_value());
        return hit ? hit->point : Vec3(0.0f);
    }
    /// The gun as the renderer draws it, and the main view's projection.
    std::pair<Vec3, engine::Mat4> Drawn() {
        engine::RenderGather gather;
        engine::RenderFrame frame;
        gather.Collect(w.World(), frame);
        Vec3 at(0.0f);
        for (const auto& item : frame.items) {
            if (item.mesh == gun->ResolvedMesh()) {
                at = Vec3(item.model[3]);
            }
        }
        EXPECT_EQ(frame.views.size(), 1u);
        return {at, frame.views.empty() ? engine::Mat4(1.0f) : frame.views[0].projection};
    }
    GameWorld w;
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* gun = nullptr;
    engine::Transform* muzzle = nullptr;
    BlastShake* shake = nullptr;
};

TEST(BlastShake, ShakesTheImageAndTheGunButNeverTheAimOrTheMuzzle) {
    ShakeWorld s;
    const Vec3 eye = s.camera->Xform().Position();
    const Vec3 forward = s.camera->Xform().Forward();
    const Vec3 muzzle = s.muzzle->Position();
    const Vec3 lands = s.ShotLands();
    const auto [gunAt, projection] = s.Drawn();
    s.shake->Kick(eye + Vec3(1.0f, 0.0f, 0.0f));
    int jolted = 0;
    for (int frame = 0; frame < 20; ++frame) {
        s.w.Frames(1);
        EXPECT_EQ(s.camera->Xform().Position(), eye);
        EXPECT_EQ(s.camera->Xform().Forward(), forward);
        EXPECT_EQ(s.muzzle->Position(), muzzle) << "shots start where they did";
        EXPECT_EQ(s.ShotLands(), lands) << "a shot during the shake lands where it would have";
        const auto [gunNow, projectionNow] = s.Drawn();
        jolted += glm::distance(gunNow, gunAt) > 1e-3f && projectionNow != projection;
    }
    EXPECT_GT(jolted, 15) << "the drawn image and the drawn gun jolt while it shakes";
    s.w.Seconds(s.shake->duration);
    EXPECT_EQ(s.shake->Strength(), 0.0f);
    EXPECT_EQ(s.camera->ImageShift(), engine::Vec2(0.0f)) << "settled, the image is back";
    EXPECT_EQ(s.camera->CarriedShift(), Vec3(0.0f));
    EXPECT_EQ(s.Drawn().first, gunAt);
}

TEST(BlastShake, ABarrelBlastShakesAndAFarOneLess) {
    ShakeWorld s;
    engine::GameObject& nearBarrel = s.w.Spawn("Barrel", {1.0f, 0.4f, 3.0f});
    s.w.Frames(1);
    s.w.World().SendMessage(nearBarrel, kExplosionBarrel);
    s.w.Frames(1);
    const float nearStrength = s.shake->Strength();
    EXPECT_GT(nearStrength, 0.5f);
    s.w.Seconds(s.shake->duration + 0.1);
    ASSERT_EQ(s.shake->Strength(), 0.0f);
    engine::GameObject& farBarrel = s.w.Spawn("Barrel", {0.0f, 0.4f, -40.0f});
    s.w.Frames(1);
    s.w.World().SendMessage(farBarrel, kExplosionBarrel);
    s.w.Frames(1);
    EXPECT_GT(s.shake->Strength(), 0.0f);
    EXPECT_LT(s.shake->Strength(), 0.5f * nearStrength);
}

TEST(BlastShake, PausedOrInTheBackgroundTheImageIsStillAndTheShakeWaits) {
    ShakeWorld s;
    s.shake->Kick(s.camera->Xform().Position());
    s.w.Frames(3);
    const float left = s.shake->Strength();
    ASSERT_GT(left, 0.0f);
    s.w.World().Time().SetTimeScale(0.0f);
    s.w.Seconds(5.0);
    EXPECT_EQ(s.camera->ImageShift(), engine::Vec2(0.0f)) << "a paused game holds still";
    EXPECT_EQ(s.camera->CarriedShift(), Vec3(0.0f));
    EXPECT_EQ(s.shake->Strength(), left);
    s.w.World().Time().SetTimeScale(1.0f);
    s.w.World().NotifyApplicationPause(true);
    s.w.Seconds(5.0);
    EXPECT_EQ(s.shake->Strength(), left) << "no shake runs on behind a minimised window";
    s.w.World().NotifyApplicationPause(false);
    s.w.Frames(2);
    EXPECT_GT(s.shake->Strength(), 0.0f);
    EXPECT_LT(s.shake->Strength(), left);
    EXPECT_NE(s.camera->ImageShift(), engine::Vec2(0.0f)) << "and it carries on";
}

}  // namespace
}  // namespace game::test
