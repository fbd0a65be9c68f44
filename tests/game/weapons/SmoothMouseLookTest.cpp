// The swipe aim, headless: scripted swipes through the on-screen controls turn a view object.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "game/weapons/SmoothMouseLook.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

constexpr float kAxisPerPixel = engine::Controls::kSwipeAxisPerPixel;

/// Pixels of horizontal (or vertical) swipe that turn `degrees` at sensitivity `sensitivity`.
float PixelsFor(float degrees, float sensitivity) {
    return degrees / (kAxisPerPixel * sensitivity);
}

/// A headless world with input and one view object carrying the swipe aim.
struct LookWorld {
    LookWorld()
        : input(game.World().AddSystem(std::make_unique<engine::InputSystem>(game.World()))),
          view(game.World().CreateObject("View")),
          look(view.AddComponent<SmoothMouseLook>()) {}

    void SetSensitivity(float s) { game.Prefs().SetFloat("Senstivity", s); }
    /// Plays the script from the next frame on and runs that many frames.
    void Play(engine::InputScript script, int frames) {
        input.Play(std::move(script));
        game.Frames(frames);
    }
    /// Degrees of the view's forward to the right of -Z, and above the horizon.
    float Yaw() const {
        const engine::Vec3 f = view.Xform().Forward();
        return glm::degrees(std::atan2(f.x, -f.z));
    }
    float Pitch() const {
        const engine::Vec3 f = view.Xform().Forward();
        return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    }

    GameWorld game;
    engine::InputSystem& input;
    engine::GameObject& view;
    SmoothMouseLook& look;
};

class SmoothMouseLookTest : public ::testing::Test, protected LookWorld {};

TEST_F(SmoothMouseLookTest, SwipeTurnsBySensitivityAndTimeScale) {
    struct Case {
        const char* label;
        float sensitivity;  // stored; negative: the key is missing
        float timeScale;
        bool invert;
        engine::Vec2 swipeDegreesAtScale1;  // right, up
        float expectYaw;
        float expectPitch;
    };
    const Case cases[] = {
        {"the key missing reads 0: no turn", -1.0f, 1.0f, false, {10, 10}, 0, 0},
        {"right and up", 0.05f, 1.0f, false, {10, 5}, 10, 5},
        {"a higher sensitivity turns further", 0.2f, 1.0f, false, {10, 5}, 10, 5},
        {"half the time scale turns half as far", 0.05f, 0.5f, false, {10, 6}, 5, 3},
        {"inverted: an upward swipe tilts down", 0.05f, 1.0f, true, {0, 8}, 0, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LookWorld w;
        w.look.invertVerticalLook = c.invert;
        const float s = c.sensitivity < 0.0f ? 0.05f : c.sensitivity;
        if (c.sensitivity >= 0.0f) {
            w.SetSensitivity(c.sensitivity);
        }
        w.game.Frames(1);
        w.game.World().Time().SetTimeScale(c.timeScale);
        // Screen +y is down: an upward swipe is negative y.
        w.Play(engine::InputScript().Swipe(0, {PixelsFor(c.swipeDegreesAtScale1.x, s),
                                               -PixelsFor(c.swipeDegreesAtScale1.y, s)}),
               1);
        EXPECT_NEAR(w.look.rotationX, c.expectYaw, 1e-3f);
        EXPECT_NEAR(w.look.rotationY, c.expectPitch, 1e-3f);
        // Once the smoothing has arrived, the view points where the angles say.
        w.game.Frames(120);
        EXPECT_NEAR(w.Yaw(), c.expectYaw, 0.05f);
        EXPECT_NEAR(w.Pitch(), c.expectPitch, 0.05f);
        EXPECT_NEAR(w.view.Xform().EulerAngles().z, 0.0f, 1e-3f) << "the view never rolls";
    }
}

TEST_F(SmoothMouseLookTest, SensitivityChangeTakesEffectNextFrame) {
    SetSensitivity(0.05f);
    const float px = PixelsFor(4.0f, 0.05f);
    Play(engine::InputScript().Swipe(0, {px, 0}).Swipe(2, {px, 0}), 1);
    EXPECT_NEAR(look.rotationX, 4.0f, 1e-3f);
    SetSensitivity(0.1f);
    game.Frames(2);
    EXPECT_NEAR(look.rotationX, 12.0f, 1e-3f);
}

TEST_F(SmoothMouseLookTest, PitchStopsAtItsLimitAndYawWraps) {
    SetSensitivity(0.05f);
    Play(engine::InputScript()
             .Swipe(0, {0, -PixelsFor(80, 0.05f)})
             .Swipe(1, {0, -PixelsFor(80, 0.05f)}),
         2);
    EXPECT_FLOAT_EQ(look.rotationY, 85.0f);
    // Swiping down from the limit moves at once: nothing was stored past it.
    Play(engine::InputScript().Swipe(0, {0, PixelsFor(5, 0.05f)}), 1);
    EXPECT_NEAR(look.rotationY, 80.0f, 1e-3f);

    Play(engine::InputScript()
             .Swipe(0, {PixelsFor(200, 0.05f), 0})
             .Swipe(1, {PixelsFor(170, 0.05f), 0}),
         2);
    EXPECT_NEAR(look.rotationX, 10.0f, 1e-3f) << "370 degrees wrap to 10";
    game.Frames(120);
    EXPECT_NEAR(Yaw(), 10.0f, 0.05f);
}

TEST_F(SmoothMouseLookTest, AViewThatStartsTiltedKeepsItsTiltAsASwipeTurnsIt) {
    // A level may start the view looking down at its targets, turned to one side.
    view.Xform().SetRotation(engine::QuatFromEulerDegrees({-10.0f, 30.0f, 0.0f}));
    SetSensitivity(0.05f);
    game.Frames(2);
    EXPECT_NEAR(Yaw(), -30.0f, 0.05f);
    EXPECT_NEAR(Pitch(), -10.0f, 0.05f);
    // A sideways swipe turns about the upright axis: the view stays as far down.
    Play(engine::InputScript().Swipe(0, {PixelsFor(40, 0.05f), 0}), 1);
    game.Frames(120);
    EXPECT_NEAR(Yaw(), 10.0f, 0.05f);
    EXPECT_NEAR(Pitch(), -10.0f, 0.05f);
    // The pitch limits are the level horizon's, not the start view's.
    Play(engine::InputScript().Swipe(0, {0, PixelsFor(80, 0.05f)}), 2);
    EXPECT_FLOAT_EQ(look.rotationY, -85.0f);
}

TEST_F(SmoothMouseLookTest, TimeScaleZeroFreezesTheView) {
    SetSensitivity(0.05f);
    Play(engine::InputScript().Swipe(0, {PixelsFor(20, 0.05f), 0}), 2);
    const engine::Quat before = view.Xform().Rotation();
    const float yawBefore = look.rotationX;
    game.World().Time().SetTimeScale(0.0f);
    Play(engine::InputScript().Swipe(0, {PixelsFor(30, 0.05f), 0}).Swipe(5, {0, 300}), 30);
    EXPECT_EQ(look.rotationX, yawBefore) << "swipes during a pause are not kept";
    EXPECT_EQ(view.Xform().Rotation(), before) << "the view does not go on easing";
    game.World().Time().SetTimeScale(1.0f);
    game.Frames(120);
    EXPECT_NEAR(Yaw(), 20.0f, 0.05f);
}

TEST_F(SmoothMouseLookTest, EasesTowardTheAimAtTheSmoothingRate) {
    SetSensitivity(0.05f);
    game.Frames(10);  // past the first 0.1 s, in which the view snaps to the aim
    Play(engine::InputScript().Swipe(0, {PixelsFor(10, 0.05f), 0}), 1);
    // 35% of the remaining angle per frame at 60 frames per second and time scale 1.
    EXPECT_NEAR(Yaw(), 3.5f, 0.02f);
    game.Frames(1);
    EXPECT_NEAR(Yaw(), 3.5f + 0.35f * 6.5f, 0.02f);
}

TEST_F(SmoothMouseLookTest, RecoilFoldsIntoTheAimAtTheLimit) {
    struct Case {
        const char* label;
        float recoilY;
        float stickY;  // "Vertical"
        float sensitivity;
        float expectRotationY;
        float expectRecoilY;
    };
    const Case cases[] = {
        {"within the limit: kept apart", 10.0f, 0.0f, 0.05f, 0.0f, 10.0f},
        {"past the limit: folded in and clamped", 90.0f, 0.0f, 0.05f, 85.0f, 0.0f},
        {"the stick lowers the limit it is tested against", 50.0f, 1.0f, 40.0f, 50.0f, 0.0f},
        {"the same recoil without the stick stays apart", 50.0f, 0.0f, 40.0f, 0.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LookWorld w;
        w.look.recoilY = c.recoilY;
        w.SetSensitivity(c.sensitivity);
        w.Play(engine::InputScript().Stick(0, {0, c.stickY}), 1);
        EXPECT_NEAR(w.look.rotationY, c.expectRotationY, 1e-3f);
        EXPECT_FLOAT_EQ(w.look.recoilY, c.expectRecoilY);
    }
}

TEST_F(SmoothMouseLookTest, ClampAngleWrapsWithTheSignOfTheAngle) {
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(370.0f, -360.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-370.0f, -360.0f, 360.0f), -10.0f);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(100.0f, -85.0f, 85.0f), 85.0f);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-460.0f, -85.0f, 85.0f), -85.0f);
}

}  // namespace
}  // namespace game::test
