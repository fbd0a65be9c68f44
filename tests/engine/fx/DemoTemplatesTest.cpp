// The effect templates the demo and the game copy in: the demo gun fires twice and reloads
// by itself, with its shot and reload sounds and a muzzle flash, and a glass burst throws its
// glitter and drops and then removes itself. Both load without a content error.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimSetup.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/LogCapture.h"
#include "engine/fx/FxSetup.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

class DemoTemplatesTest : public ::testing::Test {
protected:
    DemoTemplatesTest()
        : world(Types(), {SHATTER_ASSETS_DIR}),
          audio(InstallAudio(world, {.output = AudioDesc::Output::Null})),
          fx(InstallFx(world)),
          loop(world, clock) {
        InstallAnimation(world);
    }

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            RegisterRenderComponents(t);
            RegisterAudioComponents(t);
            RegisterAnimComponents(t);
            RegisterFxComponents(t);
            return t;
        }();
        return types;
    }

    int Played(std::string_view clip) {
        const auto& r = audio.Recorder()->Records();
        return static_cast<int>(
            std::count_if(r.begin(), r.end(), [&](const PlayRecord& p) { return p.clip == clip; }));
    }

    LogCapture log;
    World world;
    AudioEngine& audio;
    FxSystem& fx;
    FixedClock clock;
    FrameLoop loop;
};

TEST_F(DemoTemplatesTest, DemoGunFiresTwiceThenReloadsWithSoundAndFlash) {
    GameObject* gun = world.Instantiate("DemoGun", {0, 1, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(gun, nullptr);
    const ParticleSystem* flash =
        gun->Xform().Find("MuzzleFlash")->Owner().GetComponent<ParticleSystem>();
    ASSERT_NE(flash, nullptr);
    int brightest = 0;
    for (int frame = 0; frame < 330; ++frame) {  // 5.5 s: rest, fire, rest, fire, rest, reload
        loop.RunFrame();
        brightest = std::max(brightest, flash->AliveCount());
    }
    EXPECT_EQ(Played("Gunshot"), 2);
    EXPECT_EQ(Played("ReloadAmmoLeft"), 1);
    EXPECT_GT(brightest, 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

TEST_F(DemoTemplatesTest, GlassBurstThrowsItsParticlesThenRemovesItself) {
    GameObject* burst = world.Instantiate("GlassBurst", {0, 1, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(burst, nullptr);
    WeakRef<GameObject> alive(burst);
    loop.RunFrame();
    EXPECT_EQ(fx.LiveParticleCount(), 65u);
    EXPECT_EQ(fx.DrawList().size(), 2u);
    for (int frame = 0; frame < 70; ++frame) {
        loop.RunFrame();
    }
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(fx.LiveParticleCount(), 0u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

}  // namespace
}  // namespace engine
