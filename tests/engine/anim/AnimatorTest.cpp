// The animator contract as game code uses it: transitions on parameters and exit times,
// triggers used up once, layer weights blending poses, Play showing in state queries from the
// next animation phase, events once per pass, and unknown names reported once.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "tests/engine/anim/AnimTestWorld.h"

namespace engine::test {
namespace {

// "Idle", "Aiming" and "Fast" play the same clip, so moves between them show in the state name and
// not in the pose. "Kick" moves the slide to 0.1 at 0.1 s and back by 0.2 s. A condition without a
// test asks that the bool or trigger is set, and "*" lets a transition start from any state. Layer
// 1 holds the slide at -0.04 but starts at weight 0, so it does not show until a test raises it.
constexpr const char* kGun = R"({
  "parameters": [
    {"name": "Aim", "type": "bool"},
    {"name": "Inspect", "type": "trigger"},
    {"name": "Speed", "type": "float"}
  ],
  "clips": {
    "Idle": {"length": 1.0, "tracks": [{"target": "Slide", "position": [[0, [0, 0, 0]]]}]},
    "Kick": {"length": 0.2, "tracks": [{"target": "Slide",
             "position": [[0, [0, 0, 0]], [0.1, [0, 0, 0.1]], [0.2, [0, 0, 0]]]}]},
    "Look": {"length": 0.5},
    "Back": {"length": 1.0, "tracks": [{"target": "Slide", "position": [[0, [0, 0, -0.04]]]}]}
  },
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "Idle", "loop": true},
       {"name": "Aiming", "clip": "Idle", "loop": true},
       {"name": "Fire", "clip": "Kick"},
       {"name": "Inspect", "clip": "Look"},
       {"name": "Fast", "clip": "Idle", "loop": true}
     ],
     "transitions": [
       {"from": "Idle", "to": "Aiming", "conditions": [{"parameter": "Aim"}]},
       {"from": "Aiming", "to": "Idle", "conditions": [{"parameter": "Aim", "equals": false}]},
       {"from": "Fire", "to": "Idle", "exitTime": 1.0},
       {"from": "*", "to": "Inspect", "conditions": [{"parameter": "Inspect"}]},
       {"from": "Inspect", "to": "Idle", "exitTime": 1.0},
       {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Speed", "greater": 2}]}
     ]},
    {"name": "Slide", "weight": 0, "states": [{"name": "Back", "clip": "Back", "loop": true}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // The file must be written first: the Animator loads its controller as Make activates the
        // object. The child's name has to match the clips' target "Slide" for the tracks to move
        // it.
        t.WriteController("Gun", kGun);
        gun = &t.Make<Animator>("Gun", {"Slide"}, [](Animator& a) { a.controller = "Gun"; });
        slide = &gun->Xform().Child(0);
    }

    AnimTestWorld t;
    Animator* gun = nullptr;
    Transform* slide = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowParametersAndExitTimes) {
    ASSERT_TRUE(gun->HasController());
    EXPECT_EQ(gun->CurrentStateName(), "Idle");

    gun->SetBool("Aim", true);
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Aiming");
    gun->SetBool("Aim", false);
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Idle");

    gun->SetFloat("Speed", 1.5f);
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
    gun->SetFloat("Speed", 2.5f);
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Fast");
    // The speed has to drop before the gun returns to "Idle" below, or 2.5 > 2 would send it
    // straight on to "Fast".
    gun->SetFloat("Speed", 0.0f);

    // Fire kicks the slide back and returns to Idle once its 0.2 s clip has played.
    gun->Play("Fire");
    // Six frames are 0.1 s, where the kick peaks. One frame moves the slide by about 0.017, so the
    // tolerance of 0.02 allows for being one frame off.
    t.RunFrames(6);
    EXPECT_EQ(gun->CurrentStateName(), "Fire");
    EXPECT_NEAR(slide->LocalPosition().z, 0.1f, 0.02f);
    // Fourteen frames in all are about 0.23 s, past the 0.2 s clip, so the exit time of 1.0 has
    // been reached.
    t.RunFrames(8);
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(slide->LocalPosition().z, 0.0f);
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
    gun->SetTrigger("Inspect");
    gun->SetTrigger("Inspect");  // a trigger is set or not; twice is still once
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Inspect");
    t.RunFrames(40);  // the 0.5 s inspection ends, and nothing sends it back there
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
    t.RunFrames(60);
    EXPECT_EQ(gun->CurrentStateName(), "Idle");

    gun->SetTrigger("Inspect");
    gun->ResetTrigger("Inspect");
    t.RunFrames(1);
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayShowsFromTheNextAnimationPhase) {
    gun->Play("Fire");
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
    EXPECT_FALSE(gun->IsInState("Fire"));
    t.RunFrames(1);
    EXPECT_TRUE(gun->IsInState("Fire"));

    // Playing the state it is in starts it again from its beginning.
    t.RunFrames(5);
    // Six frames into the 0.2 s clip is about half way, and one frame after a restart is at most
    // about 0.08, so a smaller value proves the restart. Running twelve frames or more first would
    // let the exit time return the gun to "Idle".
    const float before = gun->CurrentNormalizedTime();
    gun->Play("Fire");
    t.RunFrames(1);
    EXPECT_LT(gun->CurrentNormalizedTime(), before);
}

TEST_F(AnimatorTest, LayerWeightBlendsTheLayerPoseOverTheBase) {
    const struct {
        float weight;
        float slideZ;
    } cases[] = {{0.0f, 0.0f}, {1.0f, -0.04f}, {0.5f, -0.02f}};
    // The cases share one animator, and 0.5 comes after 1. A blend starting from the last frame's
    // pose would stay at -0.04; starting from the base pose at 0, it gives -0.02.
    for (const auto& c : cases) {
        gun->SetLayerWeight(1, c.weight);
        t.RunFrames(1);
        EXPECT_FLOAT_EQ(gun->LayerWeight(1), c.weight);
        EXPECT_NEAR(slide->LocalPosition().z, c.slideZ, 1e-5f) << "weight " << c.weight;
    }
    gun->SetLayerWeight(0, 0.2f);
    EXPECT_FLOAT_EQ(gun->LayerWeight(0), 1.0f);  // the base layer always weighs 1
}

TEST_F(AnimatorTest, UnknownNamesAreContentErrorsLoggedOnce) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        gun->Play("Reload");
        gun->SetBool("Walk", true);
        gun->SetTrigger("Aim");  // a bool, not a trigger
        gun->SetLayerWeight(5, 1.0f);
        t.RunFrames(1);
    }
    EXPECT_EQ(log.Count("Animator on \"Gun\" (Gun.json): no state \"Reload\" on layer 0"), 1);
    EXPECT_EQ(log.Count("no parameter \"Walk\""), 1);
    EXPECT_EQ(log.Count("parameter \"Aim\" is of another type"), 1);
    EXPECT_EQ(log.Count("no layer 5"), 1);
    // Also shows that SetTrigger on the bool "Aim" did not set it, since that would have moved the
    // gun to "Aiming".
    EXPECT_EQ(gun->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingControllerLeavesTheAnimatorStill) {
    // Has to start before Make, because the load fails while the object is being activated.
    LogCapture log;
    Animator& lost = t.Make<Animator>("Lost", {}, [](Animator& a) { a.controller = "Nowhere"; });
    EXPECT_TRUE(log.Contains("Nowhere.json: cannot be opened"));
    EXPECT_TRUE(log.Contains("\"Lost\": animator controller \"Nowhere\" could not be loaded"));
    lost.Play("Fire");
    t.RunFrames(1);
    EXPECT_FALSE(lost.HasController());
    EXPECT_EQ(lost.CurrentStateName(), "");
}

// ---------------------------------------------------------------- events

struct EventCase {
    const char* name;
    bool loop;
    float length;
    float eventTime;
    double frameSeconds;
    int frames;
    int expected;
};

class AnimatorEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(AnimatorEventTest, FiresOncePerPass) {
    const EventCase& c = GetParam();
    AnimTestWorld t;
    t.clock.SetFrameSeconds(c.frameSeconds);
    t.WriteController("Ev", fmt::format(R"({{
      "clips": {{"C": {{"length": {}, "events": [{{"time": {}, "operation": "Hit"}}]}}}},
      "layers": [{{"states": [{{"name": "S", "clip": "C", "loop": {}}}]}}]
    }})",
                                        c.length, c.eventTime, c.loop));
    Animator& a = t.Make<Animator>("A", {}, [](Animator& x) { x.controller = "Ev"; });
    // Added after the animator came to life but before the first frame, so it still receives an
    // event at time 0.
    EventProbe& probe = a.Owner().AddComponent<EventProbe>();
    t.RunFrames(c.frames);
    EXPECT_EQ(static_cast<int>(probe.calls.size()), c.expected);
}

// The expected counts follow from the length of the run. 54 frames are 0.9 s, so a looping 0.5 s
// clip reaches its middle at 0.25 and 0.75 s (2) but its end just at 0.5 s (1). The held clips run
// for 2 s and fire once, as they do not start over. A single 0.25 s frame over a 0.1 s clip must
// deliver the events due at 0.02, 0.12 and 0.22 s, all 3 in that one frame.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEventTest,
    ::testing::Values(EventCase{"LoopStartEachPass", true, 0.5f, 0.0f, 1.0 / 60, 54, 2},
                      EventCase{"LoopMiddleEachPass", true, 0.5f, 0.25f, 1.0 / 60, 54, 2},
                      EventCase{"LoopEndOnce", true, 0.5f, 0.5f, 1.0 / 60, 54, 1},
                      EventCase{"HeldClipStartOnce", false, 0.5f, 0.0f, 1.0 / 60, 120, 1},
                      EventCase{"HeldClipMiddleOnce", false, 0.5f, 0.25f, 1.0 / 60, 120, 1},
                      EventCase{"HeldClipEndOnce", false, 0.5f, 0.5f, 1.0 / 60, 120, 1},
                      EventCase{"ThreePassesInOneLongFrame", true, 0.1f, 0.02f, 0.25, 1, 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnimatorEvents, CarryTheirArgumentToTheNamedChildAndReportNoReceiverOnce) {
    AnimTestWorld t;
    t.WriteController("Ev", R"({
      "clips": {"C": {"length": 0.1, "events": [
        {"time": 0.05, "operation": "Count", "argument": 3, "target": "Muzzle"},
        {"time": 0.05, "operation": "Nobody"}]}},
      "layers": [{"states": [{"name": "S", "clip": "C", "loop": true}]}]
    })");
    LogCapture log;
    Animator& a = t.Make<Animator>("Gun", {"Muzzle"}, [](Animator& x) { x.controller = "Ev"; });
    EventProbe& probe = a.Xform().Child(0).Owner().AddComponent<EventProbe>();
    t.RunFrames(15);  // 0.25 s: three passes
    // The 3 in each text is the event's argument; the three entries are the passes, with events
    // due at 0.05, 0.15 and 0.25 s. "Nobody" is due as often but is reported once.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Count 3", "Count 3", "Count 3"}));
    EXPECT_EQ(log.Count("no component of \"Gun\" receives the event operation \"Nobody\""), 1);
}

}  // namespace
}  // namespace engine::test
