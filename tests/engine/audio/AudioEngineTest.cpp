// The audio engine on its null output: what was played is recorded (one-shots overlapping on
// a source, clips at a point, the source's own looping clip, the master volume at the time),
// voices end when their clip would, and unknown clips are reported once; on a real output,
// a sound asked for while the device is still opening plays on it.

#include <gtest/gtest.h>

#include <span>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest()
        : world(Types(), {SHATTER_ASSETS_DIR}),
          audio(InstallAudio(world, {.output = AudioDesc::Output::Null})),
          loop(world, clock) {}

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            RegisterAudioComponents(t);
            return t;
        }();
        return types;
    }

    AudioSource& Source(std::string name, void (*setup)(AudioSource&) = nullptr) {
        GameObject& object = world.CreateObject(std::move(name));
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        if (setup) {
            setup(source);
        }
        object.SetActive(true);
        return source;
    }

    std::span<const PlayRecord> Played() { return audio.Recorder()->Records(); }

    World world;
    AudioEngine& audio;
    FixedClock clock;
    FrameLoop loop;
};

TEST_F(AudioEngineTest, OneShotsOverlapOnOneSource) {
    ASSERT_NE(audio.Recorder(), nullptr);
    AudioSource& sounds = Source("SoundManager");
    sounds.PlayOneShot("UIClick");
    sounds.PlayOneShot("UIClick", 0.5f, 1.2f);
    loop.RunFrame();
    ASSERT_EQ(Played().size(), 2u);
    for (const PlayRecord& r : Played()) {
        EXPECT_EQ(r.clip, "UIClick");
        EXPECT_EQ(r.kind, PlayKind::OneShot);
        EXPECT_EQ(r.source, "SoundManager");
        EXPECT_FALSE(r.spatial);
    }
    EXPECT_FLOAT_EQ(Played()[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(Played()[1].pitch, 1.2f);
    EXPECT_FALSE(sounds.IsPlaying());  // one-shots are not the source's own clip
}

TEST_F(AudioEngineTest, ClipAtPointIsPlacedInTheWorld) {
    EXPECT_TRUE(audio.PlayClipAtPoint("Explosion", {3, 0, -7}, 0.8f));
    ASSERT_EQ(Played().size(), 1u);
    const PlayRecord& r = Played()[0];
    EXPECT_EQ(r.kind, PlayKind::AtPoint);
    EXPECT_TRUE(r.spatial);
    EXPECT_EQ(r.position, Vec3(3, 0, -7));
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_TRUE(r.source.empty());
}

TEST_F(AudioEngineTest, MasterVolumeIsRecordedWithEachPlay) {
    AudioSource& sounds = Source("SoundManager");
    audio.SetMasterVolume(0.0f);
    sounds.PlayOneShot("GlassBreak");  // muted, yet it still plays (and is recorded)
    audio.SetMasterVolume(1.5f);       // clamped
    sounds.PlayOneShot("GlassBreak");
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_FLOAT_EQ(Played()[0].masterVolume, 0.0f);
    EXPECT_FLOAT_EQ(Played()[1].masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(AudioEngineTest, SourceClipPlaysOnEnableFollowsItsFieldsAndStopsWhenDisabled) {
    AudioSource& gun = Source("Gun", [](AudioSource& s) {
        s.clip = "Gunshot";
        s.playOnEnable = true;
        s.spatial = true;
        s.pitch = 1.1f;
    });
    gun.Xform().SetPosition({1, 2, 3});
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].kind, PlayKind::Source);
    EXPECT_FLOAT_EQ(Played()[0].pitch, 1.1f);
    EXPECT_TRUE(gun.IsPlaying());
    // The 0.6 s shot at pitch 1.1 is over within 33 frames.
    for (int i = 0; i < 34; ++i) {
        loop.RunFrame();
    }
    EXPECT_FALSE(gun.IsPlaying());

    gun.loop = true;
    gun.Play();
    for (int i = 0; i < 120; ++i) {
        loop.RunFrame();
    }
    EXPECT_TRUE(gun.IsPlaying());
    EXPECT_TRUE(Played().back().loop);
    EXPECT_EQ(Played().back().position, Vec3(1, 2, 3));
    gun.Owner().SetActive(false);
    EXPECT_FALSE(gun.IsPlaying());
}

TEST_F(AudioEngineTest, InTheBackgroundEverySoundHoldsAndGoesOnFromThereOnTheWayBack) {
    AudioSource& gun = Source("Gun", [](AudioSource& s) {
        s.clip = "Gunshot";  // 0.6 s
        s.playOnEnable = true;
    });
    for (int i = 0; i < 12; ++i) {  // 0.2 s of it
        loop.RunFrame();
    }
    world.NotifyApplicationPause(true);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_TRUE(audio.Recorder()->IsPaused());
    for (int i = 0; i < 120; ++i) {
        loop.RunFrame();
    }
    EXPECT_TRUE(gun.IsPlaying()) << "held, not ended";

    world.NotifyApplicationPause(false);
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_FALSE(audio.Recorder()->IsPaused());
    for (int i = 0; i < 20; ++i) {  // 0.53 s in all
        loop.RunFrame();
    }
    EXPECT_TRUE(gun.IsPlaying()) << "goes on from where it was";
    for (int i = 0; i < 6; ++i) {
        loop.RunFrame();
    }
    EXPECT_FALSE(gun.IsPlaying());
    EXPECT_EQ(Played().size(), 1u) << "never started again";
}

TEST_F(AudioEngineTest, MusicRenderedInTheBackgroundStartsWhenReady) {
    AudioSource& music = Source("Menu", [](AudioSource& s) {
        s.clip = "MenuMusic";
        s.loop = true;
        s.playOnEnable = true;
    });
    EXPECT_TRUE(music.IsPlaying());  // waiting for its clip counts as playing
    audio.Clips().WaitUntilReady();
    audio.Clips().CollectFinished();
    loop.RunFrame();
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().back().clip, "MenuMusic");
    EXPECT_TRUE(Played().back().loop);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioEngineTest, ListenerFollowsTheCameraThatCarriesIt) {
    GameObject& camera = world.CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    camera.Xform().SetPosition({0, 1.6f, 4});
    loop.RunFrame();
    EXPECT_EQ(audio.Recorder()->ListenerPosition(), Vec3(0, 1.6f, 4));
    camera.SetActive(false);
    camera.Xform().SetPosition({9, 9, 9});
    loop.RunFrame();
    EXPECT_EQ(audio.Recorder()->ListenerPosition(), Vec3(0, 1.6f, 4));
}

TEST_F(AudioEngineTest, UnknownClipIsReportedOncePlaysNothing) {
    LogCapture log;
    AudioSource& s = Source("Gun");
    s.PlayOneShot("Gunshoot");
    s.PlayOneShot("Gunshoot");
    EXPECT_FALSE(audio.PlayClipAtPoint("Gunshoot", {0, 0, 0}));
    EXPECT_EQ(log.Count("audio: no sound recipe named \"Gunshoot\" (asked for by Gun)"), 1);
    EXPECT_TRUE(Played().empty());
}

TEST(AudioEngineVoices, TheOldestOneShotGivesWayWhenAllVoicesAreBusy) {
    TypeRegistry types;
    RegisterAudioComponents(types);
    World world(types, {SHATTER_ASSETS_DIR});
    AudioEngine& audio = InstallAudio(world, {.output = AudioDesc::Output::Null, .maxVoices = 2});
    GameObject& object = world.CreateObject("Music");
    object.SetActive(false);
    AudioSource& music = object.AddComponent<AudioSource>();
    music.clip = "Coin";
    music.loop = true;
    object.SetActive(true);
    music.Play();
    audio.PlayClipAtPoint("GlassBreak", {0, 0, 0});
    audio.PlayClipAtPoint("GlassBreak", {1, 0, 0});  // takes the first shard's voice, not the loop
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(audio.Recorder()->Records().size(), 3u);
}

// The device opens on a worker; the runner gives OpenAL its null driver to open. The sound
// loops: a one-shot may start at once (its clip made while the device opened) and be over
// by the time the rest of the clips are made, which is no fault.
TEST(AudioOutputTest, ASoundAskedForWhileTheDeviceOpensPlaysOnIt) {
    TypeRegistry types;
    RegisterAudioComponents(types);
    World world(types, {SHATTER_ASSETS_DIR});
    FixedClock clock;
    FrameLoop loop(world, clock);
    AudioEngine& audio = InstallAudio(world, {.output = AudioDesc::Output::OpenAl});
    GameObject& gun = world.CreateObject("Gun");
    AudioSource& source = gun.AddComponent<AudioSource>();
    source.loop = true;
    const AudioEngine::VoiceHandle shot = audio.PlayForSource(source, "Gunshot", PlayKind::Source);
    EXPECT_TRUE(audio.IsPlaying(shot));
    if (std::string(audio.OutputName()) != "OpenAL") {
        GTEST_SKIP() << "OpenAL's null driver did not open";
    }
    audio.Clips().WaitUntilReady();
    loop.RunFrame();
    // A voice with its clip that the device does not play is released at the frame's start.
    EXPECT_TRUE(audio.IsPlaying(shot)) << "started on the device once its clip was made";
    EXPECT_EQ(audio.Recorder(), nullptr);
}

}  // namespace
}  // namespace engine
