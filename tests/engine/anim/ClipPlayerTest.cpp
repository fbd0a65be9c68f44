// The simple clip player: plays its clip when enabled, sends the clip's events, holds the end
// pose of a clip that does not loop, and stops where it is.

#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/LogCapture.h"
#include "tests/engine/anim/AnimTestWorld.h"

namespace engine::test {
namespace {

constexpr const char* kProps = R"({
  "clips": {
    "Rise": {"length": 0.5, "tracks": [{"position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}],
             "events": [{"time": 0.5, "operation": "Hit"}]},
    "Spin": {"length": 1.0, "tracks": [{"target": "Top",
             "rotation": [[0, [0, 0, 0]], [0.5, [0, 180, 0]], [1.0, [0, 360, 0]]]}]}
  }
})";

TEST(ClipPlayer, PlaysOnEnableHoldsTheEndPoseAndSendsEvents) {
    AnimTestWorld t;
    t.WriteController("Props", kProps);
    ClipPlayer& player = t.Make<ClipPlayer>("Coin", {}, [](ClipPlayer& p) {
        p.animation = "Props";
        p.clip = "Rise";
    });
    EventProbe& probe = player.Owner().AddComponent<EventProbe>();
    EXPECT_TRUE(player.IsPlaying());
    t.RunFrames(15);  // 0.25 s
    EXPECT_NEAR(player.Xform().LocalPosition().y, 0.5f, 0.01f);
    t.RunFrames(30);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Xform().LocalPosition().y, 1.0f);
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST(ClipPlayer, StopLeavesTheObjectWhereTheClipHadTakenIt) {
    AnimTestWorld t;
    t.WriteController("Props", kProps);
    ClipPlayer& player = t.Make<ClipPlayer>("Bottle", {"Top"}, [](ClipPlayer& p) {
        p.animation = "Props";
        p.clip = "Spin";
        p.loop = true;
    });
    Transform& top = player.Xform().Child(0);
    t.RunFrames(15);  // a quarter turn
    player.Stop();
    const Quat held = top.LocalRotation();
    t.RunFrames(30);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(glm::dot(top.LocalRotation(), held), 1.0f, 1e-5f);
    EXPECT_NEAR(top.LocalEulerAngles().y, 90.0f, 2.0f);
}

TEST(ClipPlayer, MissingTargetIsReportedOnceWhenItsClipFirstPlays) {
    AnimTestWorld t;
    t.WriteController("Props", kProps);
    LogCapture log;
    ClipPlayer& player = t.Make<ClipPlayer>("Coin", {}, [](ClipPlayer& p) {
        p.animation = "Props";
        p.clip = "Rise";  // the file's Spin needs a "Top" that this coin does not have
    });
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    player.PlayClip("Spin");
    player.PlayClip("Spin");
    EXPECT_EQ(log.Count("ClipPlayer on \"Coin\" (Props.json): clip \"Spin\" animates \"Top\""), 1);
}

}  // namespace
}  // namespace engine::test
