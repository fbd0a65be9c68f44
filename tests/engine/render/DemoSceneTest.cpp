// The demo scene, headless: its centre bottle shatters into particles with a glass sound
// every four seconds and comes back, and the coin beside the shelf bobs and spins on tweens.

#include <gtest/gtest.h>

#include "engine/anim/AnimSetup.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/LogCapture.h"
#include "engine/fx/FxSetup.h"
#include "engine/fx/FxSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

TEST(DemoScene, ABottleShattersAndComesBackWhileTheCoinBobsAndSpins) {
    TypeRegistry types;
    RegisterRenderComponents(types);
    RegisterUiComponents(types);
    RegisterAnimComponents(types);
    RegisterAudioComponents(types);
    RegisterFxComponents(types);
    World world(types, {SHATTER_ASSETS_DIR});
    world.AddSystem(std::make_unique<UiSystem>(world));
    AudioEngine& audio = InstallAudio(world, {.output = AudioDesc::Output::Null});
    InstallAnimation(world);
    FxSystem& fx = InstallFx(world);
    FixedClock clock;
    FrameLoop loop(world, clock);
    LogCapture log;
    // Loaded after the component types are registered and the systems are installed, since the
    // scene's content depends on them.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Demo"));

    const Transform& glass = world.Find("Shelf/Bottles/Bottle21/Glass")->Xform();
    const Transform& coin = world.Find("SpinningCoin")->Xform();
    const Transform& spinner = world.Find("SpinningCoin/Spinner")->Xform();
    // Taken before the first frame, so it is the bottom of the bob; the coin must stay between
    // this height and 0.08 above it.
    const float restY = coin.LocalPosition().y;
    // Runs s * 60 frames, rounded to the nearest whole number so that a product just under an
    // integer loses no frame, and checks the coin's height after each one.
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            loop.RunFrame();
            EXPECT_GE(coin.LocalPosition().y, restY - 1e-4f);
            EXPECT_LE(coin.LocalPosition().y, restY + 0.08f + 1e-4f);
        }
    };
    // Counts the glass sounds in the recorder's whole list, so the total grows from pass to pass
    // and is not reset.
    auto breaks = [&] {
        int n = 0;
        for (const PlayRecord& p : audio.Recorder()->Records()) {
            n += p.clip == "GlassBreak" ? 1 : 0;
        }
        return n;
    };

    seconds(1.9);
    EXPECT_FLOAT_EQ(glass.LocalScale().x, 1.0f);
    EXPECT_EQ(fx.LiveParticleCount(), 0u);
    EXPECT_GT(coin.LocalPosition().y, restY + 0.01f) << "bobbing up";
    // Kept as a copy, so that the spinner's later rotation can be compared with it.
    const Quat turned = spinner.LocalRotation();
    seconds(0.25);  // the break at 2 s
    // The broken bottle is hidden by scaling its glass to exactly zero.
    EXPECT_EQ(glass.LocalScale().x, 0.0f);
    EXPECT_GT(fx.LiveParticleCount(), 40u);
    EXPECT_EQ(breaks(), 1);
    EXPECT_GT(glm::angle(turned * glm::inverse(spinner.LocalRotation())), 0.1f) << "spinning";
    seconds(1.75);  // 3.9 s: back on the shelf, the shards gone
    EXPECT_NEAR(glass.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(fx.LiveParticleCount(), 0u);
    // Takes the time to 7.9 s, past the second break at 6 s and short of a third at 10 s.
    seconds(4.0);
    EXPECT_EQ(breaks(), 2) << "once every pass";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
}

}  // namespace
}  // namespace engine
