// Minimised, the game is paused: its sounds hold and its time stands still however long it
// stays away, and a restore brings the game back as it was, a game paused by its button still
// paused (the frame loop's clock is held, not the time scale).

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/GameWorld.h"
#include "tests/support/UiPointer.h"

namespace game::test {
namespace {

TEST(MinimisedGame, HoldsItsTimeAndSoundsAndComesBackAsItWas) {
    GameWorld game;
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    UiPointer ui(game);
    ASSERT_TRUE(ui.Tap("UI/Menu/PlayButton"));
    game.Seconds(1.0);
    engine::AudioEngine& audio = *game.World().Service<engine::AudioEngine>();
    engine::Time& time = game.World().Time();
    const double gameTime = time.GameTime();
    const double realTime = time.RealTime();

    game.World().NotifyApplicationPause(true);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_TRUE(audio.Recorder()->IsPaused());
    game.Seconds(10.0);
    EXPECT_EQ(time.GameTime(), gameTime);
    EXPECT_EQ(time.RealTime(), realTime) << "real-time waits hold too";
    game.World().NotifyApplicationPause(false);
    EXPECT_FALSE(audio.IsPaused());
    game.Frames(1);
    EXPECT_NEAR(time.GameTime() - gameTime, 1.0 / 60.0, 1e-9);

    ASSERT_TRUE(ui.Tap("UI/HUD/PauseButton"));
    ASSERT_EQ(time.TimeScale(), 0.0f);
    game.World().NotifyApplicationPause(true);
    game.Seconds(1.0);
    game.World().NotifyApplicationPause(false);
    game.Seconds(1.0);
    EXPECT_EQ(time.TimeScale(), 0.0f) << "a paused game stays paused";
    EXPECT_NE(game.World().Find("UI/PauseDialog"), nullptr);
}

}  // namespace
}  // namespace game::test
