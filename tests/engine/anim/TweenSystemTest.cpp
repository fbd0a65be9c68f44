// Tweens: end points of every easing, play and pause, kill and kill-all, loops, game time
// (time scale 0 holds them), and the tween component made from scene data.

#include <gtest/gtest.h>

#include "engine/anim/TweenAnimation.h"
#include "engine/anim/TweenSystem.h"
#include "tests/engine/anim/AnimTestWorld.h"

namespace engine::test {
namespace {

// Drives tweens frame by frame and compares transforms, handles and callbacks with values worked
// out from the time elapsed. TweenTest gives each of its tests a fresh world with one object,
// "Box"; a test starts a tween, keeps its handle, steps time with RunFrames and reads the object
// back. Expected values rest on 60 frames a second, so 30 frames are half a second. The easing
// test needs no world, and the component test builds its own.
TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Relies on OutBounce being the last easing and on values running from 0 without gaps; an
    // easing added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::OutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        Ease parsed;
        // An assertion, not an expectation, because parsed holds no value until the name has been
        // found.
        ASSERT_TRUE(EaseFromName(EaseName(ease), &parsed));
        EXPECT_EQ(parsed, ease);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, -3.0f), 0.0f, 1e-6f) << EaseName(ease);  // clamped
        EXPECT_NEAR(EaseValue(ease, 7.0f), 1.0f, 1e-6f) << EaseName(ease);
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : tweens(*t.world.Service<TweenSystem>()), box(t.world.CreateObject("Box")) {}

    // Must stay declared before tweens and box: members are initialised in this order, and both
    // references come from this world.
    AnimTestWorld t;
    TweenSystem& tweens;
    GameObject& box;
};

TEST_F(TweenTest, MoveReachesItsEndAndCallsBackOnce) {
    int completed = 0;
    TweenDesc desc;
    desc.duration = 0.5f;
    desc.ease = Ease::Linear;
    desc.onComplete = [&] { ++completed; };
    const TweenHandle h = tweens.MoveLocal(box.Xform(), {2, 0, 0}, desc);
    // 0.25 s of 0.5 s on a linear curve: x is half of 2, so 1.
    t.RunFrames(15);
    EXPECT_NEAR(box.Xform().LocalPosition().x, 1.0f, 1e-3f);
    // Runs 0.25 s past the end, which would show an overshoot or a second callback.
    t.RunFrames(30);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().x, 2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsActive(h));
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    TweenDesc desc;
    desc.duration = 1.0f;
    desc.ease = Ease::Linear;
    const TweenHandle h = tweens.MoveLocal(box.Xform(), {0, 1, 0}, desc);
    t.RunFrames(30);
    tweens.Pause(h);
    const float held = box.Xform().LocalPosition().y;
    t.RunFrames(30);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().y, held);
    EXPECT_FALSE(tweens.IsPlaying(h));
    tweens.Play(h);
    // Half a second is left, 30 frames; the extra one keeps rounding in the summed frame times
    // from leaving the tween just short.
    t.RunFrames(31);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().y, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesAndKillAllEndsEveryTween) {
    GameObject& other = t.world.CreateObject("Other");
    int completed = 0;
    TweenDesc desc;
    desc.duration = 1.0f;
    desc.ease = Ease::Linear;
    desc.onComplete = [&] { ++completed; };
    const TweenHandle a = tweens.MoveLocal(box.Xform(), {4, 0, 0}, desc);
    const TweenHandle b = tweens.RotateLocal(other.Xform(), {0, 90, 0}, desc);
    t.RunFrames(30);
    // Without the second argument the box stays where it is: half of 1 s towards 4 is 2.
    tweens.Kill(a);
    const float stopped = box.Xform().LocalPosition().x;
    EXPECT_NEAR(stopped, 2.0f, 0.01f);
    t.RunFrames(30);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().x, stopped);

    const TweenHandle c = tweens.ScaleLocal(box.Xform(), {3, 3, 3}, desc);
    tweens.KillAll();
    EXPECT_FALSE(tweens.IsActive(b));
    EXPECT_FALSE(tweens.IsActive(c));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    t.RunFrames(60);
    EXPECT_EQ(completed, 0);  // kills never count as completions
    // No frame ran between the start of c and KillAll, so the scale never left 1.
    EXPECT_FLOAT_EQ(box.Xform().LocalScale().x, 1.0f);

    const TweenHandle d = tweens.MoveLocal(box.Xform(), {9, 0, 0}, desc);
    // With true the box jumps to its end at once; no frame runs before the check.
    tweens.Kill(d, true);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().x, 9.0f);
    tweens.Play(d);  // a stale handle is ignored
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndTheirDelays) {
    TweenDesc desc;
    desc.duration = 0.5f;
    desc.delay = 0.25f;
    const TweenHandle h = tweens.MoveLocal(box.Xform(), {0, 0, -1}, desc);
    t.world.Time().SetTimeScale(0.0f);
    // Two seconds of frames, far more than the 0.75 s of delay and movement, so a tween on
    // unscaled time would have finished.
    t.RunFrames(120);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().z, 0.0f);
    EXPECT_TRUE(tweens.IsPlaying(h));
    t.world.Time().SetTimeScale(1.0f);
    t.RunFrames(50);  // 0.75 s of delay and pass, and a little
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().z, -1.0f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndRelativeTurnsGoPastAFullTurn) {
    TweenDesc yoyo;
    yoyo.duration = 0.25f;
    // Loops count single passes: 0.25 s out and 0.25 s back, ending at the start.
    yoyo.loops = 2;
    yoyo.loopType = TweenLoop::Yoyo;
    tweens.MoveLocal(box.Xform(), {1, 0, 0}, yoyo);
    // Lands about on the turning point, hence a lower bound and not an exact 1.
    t.RunFrames(15);
    EXPECT_GT(box.Xform().LocalPosition().x, 0.9f);
    t.RunFrames(20);
    EXPECT_FLOAT_EQ(box.Xform().LocalPosition().x, 0.0f);

    GameObject& wheel = t.world.CreateObject("Wheel");
    TweenDesc spin;
    spin.duration = 1.0f;
    spin.ease = Ease::Linear;
    // An absolute 450 degrees is the same orientation as 90; relative keeps the whole turn, so 40
    // of 60 frames give 300.
    spin.relative = true;
    tweens.RotateLocal(wheel.Xform(), {0, 450, 0}, spin);
    t.RunFrames(40);  // two thirds: 300 degrees
    EXPECT_NEAR(wheel.Xform().LocalEulerAngles().y, 300.0f, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsQuietly) {
    const TweenHandle h = tweens.MoveLocal(box.Xform(), {1, 1, 1});
    t.world.Destroy(box);
    t.RunFrames(2);
    EXPECT_FALSE(tweens.IsActive(h));
}

TEST(TweenAnimation, WaitsForPlayUnlessItPlaysByItself) {
    AnimTestWorld t;
    TweenAnimation& pulse = t.Make<TweenAnimation>("Slider", {}, [](TweenAnimation& a) {
        a.kind = "Scale";
        a.to = {1.2f, 1.2f, 1.2f};
        a.duration = 0.5f;
        a.loops = -1;
        a.loopType = "Yoyo";
        a.autoPlay = false;
    });
    t.RunFrames(30);
    EXPECT_FLOAT_EQ(pulse.Xform().LocalScale().x, 1.0f);
    EXPECT_FALSE(pulse.IsPlaying());
    pulse.Play();
    // Halfway through the first pass towards 1.2; the bound of 1.05 leaves room for the shape of
    // the default easing.
    t.RunFrames(15);
    EXPECT_GT(pulse.Xform().LocalScale().x, 1.05f);
    EXPECT_TRUE(pulse.IsPlaying());
    t.world.Service<TweenSystem>()->KillAll();
    EXPECT_FALSE(pulse.IsPlaying());
    pulse.Play();  // killed for good
    EXPECT_FALSE(pulse.IsPlaying());
}

}  // namespace
}  // namespace engine::test
