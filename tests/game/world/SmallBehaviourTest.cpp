// The small scene behaviours, headless: removal after a lifetime, random jitter, facing the
// camera and a random clip on each enabling.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "game/world/LookAtCamera.h"
#include "game/world/PlayRandomAudioClip.h"
#include "game/world/RandomRotate.h"
#include "game/world/RemoveGameObject.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// Steps small scene components through a headless world frame by frame and reads the outcome back
// from weak references, transforms, the log and the audio recorder. The removal, jitter and camera
// tests build their own worlds, with a new one for each lifetime so that log lines do not mix. The
// audio tests share a fixture: one helper builds a silent, inactive player, another switches it on
// for a frame, and a third collects what was recorded. A change shows only after a frame has run,
// so the checks follow a call that advances the world.
TEST(RemoveGameObject, RemovesItsObjectOnceTheLifetimeHasPassed) {
    struct Case {
        float lifeTime;
        int framesAlive;  // frames after which the object is still there (-1: none)
        int framesGone;
    };
    // The start runs in the first frame; a lifetime of 0 removes the object at its end.
    for (const Case& c :
         {Case{0.0f, -1, 1}, Case{1.0f, 60, 62}, Case{-3.0f, -1, 1}, Case{std::nanf(""), -1, 1}}) {
        GameWorld game;
        engine::LogCapture log;
        engine::GameObject& object = game.World().CreateObject("Debris");
        object.AddComponent<RemoveGameObject>().lifeTime = c.lifeTime;
        // The world destroys the object during a frame, so a plain reference would dangle; the
        // weak one can still be asked.
        const engine::WeakRef<engine::GameObject> ref(&object);
        if (c.framesAlive > 0) {
            game.Frames(c.framesAlive);
            EXPECT_TRUE(ref.IsAlive()) << c.lifeTime;
            // For the one-second case 60 frames have run and two more follow, which leaves the
            // exact frame of removal open between 61 and 62.
            game.Frames(c.framesGone - c.framesAlive);
        } else {
            game.Frames(c.framesGone);
        }
        EXPECT_FALSE(ref.IsAlive()) << c.lifeTime;
        // Not-a-number is the one lifetime that must be reported; -3 removes the object as 0 does,
        // without a log line.
        EXPECT_EQ(log.Contains("Debris: RemoveGameObject: field \"lifeTime\""),
                  std::isnan(c.lifeTime));
    }
}

TEST(RandomRotate, EachFrameTurnsByFreshDrawsWithinTheRange) {
    GameWorld game;
    RandomRotate& jitter = game.World().CreateObject("Prop").AddComponent<RandomRotate>();
    std::set<float> turns;
    for (int frame = 0; frame < 30; ++frame) {
        const engine::Quat before = jitter.Xform().LocalRotation();
        game.Frames(1);
        // Multiplying by the inverse of the earlier rotation leaves this frame's turn alone,
        // however far the object has already drifted. Two 10 degree turns combine to about 14.13
        // degrees, just under the limit.
        const float degrees =
            glm::degrees(glm::angle(glm::inverse(before) * jitter.Xform().LocalRotation()));
        // Two turns of at most 10 degrees about perpendicular axes.
        EXPECT_LE(degrees, 14.15f);
        turns.insert(degrees);
    }
    // The set merges equal angles, so up to four repeats among the 30 frames are tolerated.
    EXPECT_GT(turns.size(), 25u) << "a fresh draw every frame";
    EXPECT_GT(*turns.rbegin(), 5.0f) << "the draws use the range";

    jitter.range = 0.0f;
    const engine::Quat held = jitter.Xform().LocalRotation();
    game.Frames(10);
    EXPECT_EQ(jitter.Xform().LocalRotation(), held);
}

TEST(LookAtCamera, KeepsFacingTheMovingMainCameraMirrored) {
    GameWorld game;
    engine::GameObject& camera = game.World().CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& sign = game.World().CreateObject("Sign");
    sign.Xform().SetPosition({0, 1, -5});
    sign.AddComponent<LookAtCamera>();
    for (const engine::Vec3 at :
         {engine::Vec3(0, 1, 0), engine::Vec3(4, 3, -2), engine::Vec3(-6, 0, -9)}) {
        camera.Xform().SetPosition(at);
        game.Frames(1);
        // A dot product above 0.9999 means the two directions are less than about 0.9 degrees
        // apart.
        const engine::Vec3 toCamera = glm::normalize(at - sign.Xform().Position());
        EXPECT_GT(glm::dot(sign.Xform().Forward(), toCamera), 0.9999f);
        // Checked after each of three frames, because a mirroring that multiplied the scale anew
        // would flip back to +1 on the second.
        EXPECT_EQ(sign.Xform().LocalScale(), engine::Vec3(-1, 1, 1));
    }
}

class PlayRandomAudioClipTest : public ::testing::Test {
protected:
    PlayRandomAudioClip& Player(std::vector<std::string> clips) {
        engine::GameObject& object = game.World().CreateObject("Radio");
        auto& source = object.AddComponent<engine::AudioSource>();
        object.SetActive(false);
        auto& player = object.AddComponent<PlayRandomAudioClip>();
        player.audioSource.Reset(&source);
        player.audioClips = std::move(clips);
        return player;
    }
    /// Activates the player's object, runs a frame, deactivates it: one enabling.
    void Enable(PlayRandomAudioClip& player) {
        player.Owner().SetActive(true);
        game.Frames(1);
        player.Owner().SetActive(false);
    }
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const engine::PlayRecord& r :
             game.World().Service<engine::AudioEngine>()->Recorder()->Records()) {
            if (r.source == "Radio") {
                clips.emplace_back(r.clip);
            }
        }
        return clips;
    }

    GameWorld game;
};

TEST_F(PlayRandomAudioClipTest, EveryEnablingPlaysOneClipOfTheList) {
    PlayRandomAudioClip& player = Player({"Coin", "UIClick", "AmmoPickup"});
    for (int i = 0; i < 30; ++i) {
        Enable(player);
    }
    const std::vector<std::string> played = Played();
    ASSERT_EQ(played.size(), 30u);
    const std::set<std::string> distinct(played.begin(), played.end());
    // Thirty plays collapse to the distinct names, so a clip outside the list or one never drawn
    // both fail.
    EXPECT_EQ(distinct, (std::set<std::string>{"Coin", "UIClick", "AmmoPickup"}));
}

TEST_F(PlayRandomAudioClipTest, ASingleClipAlwaysPlaysAndAnEmptyListPlaysNothing) {
    PlayRandomAudioClip& single = Player({"Coin"});
    Enable(single);
    Enable(single);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Coin", "Coin"}));

    single.audioClips.clear();
    Enable(single);
    // The records accumulate over the test, so an unchanged count of two means the third enabling
    // was silent.
    EXPECT_EQ(Played().size(), 2u);
}

}  // namespace
}  // namespace game::test
