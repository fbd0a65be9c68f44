// The menu's music loop plays on the menu and stops once the level is in play; the menu that
// comes back with the next load of the game scene plays it again.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

TEST(MenuMusicTest, PlaysOnTheMenuAndNotInPlay) {
    GameWorld game;
    const auto musicPlaying = [&] {
        return game.World().Find("Settings")->GetComponent<engine::AudioSource>()->IsPlaying();
    };
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    EXPECT_TRUE(musicPlaying());

    engine::GameObject* play = game.World().Find("UI/Menu/PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(game.World().SendMessage(*play, engine::Button::kClick));
    game.Frames(2);
    EXPECT_FALSE(musicPlaying());

    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    EXPECT_TRUE(musicPlaying());
}

}  // namespace
}  // namespace game::test
