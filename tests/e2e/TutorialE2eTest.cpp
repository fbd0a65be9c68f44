// A first run from an empty data folder: the tutorial overlay guides the first shot, a shot
// off the bottles is held back, and breaking the first bottle ends the tutorial for good.

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kTutorial = "UI/Tutorial";
constexpr const char* kPrompt = "UI/Tutorial/Prompt/Label";

std::string PromptText(E2eGame& game) {
    const engine::GameObject* label = game.World().Find(kPrompt);
    return label ? label->GetComponent<engine::Label>()->Text() : "(no prompt shown)";
}

TEST(TutorialE2e, FirstRunGuidesTheFirstShotAndEndsWithTheFirstBrokenBottle) {
    E2eGame game;
    game.OpenGame();
    EXPECT_EQ(game.Prefs().GetInt(Constants::isTutorialFinish), 0);
    EXPECT_FALSE(game.Shown(kTutorial)) << "the overlay waits for the play button";

    ASSERT_TRUE(game.Tap(kPlayButton));
    EXPECT_FALSE(game.Shown("UI/Menu"));
    EXPECT_TRUE(game.Shown("UI/HUD"));
    ASSERT_TRUE(game.Shown(kTutorial));

    // Aimed at the floor, the prompt asks for a swipe and the fire button shoots nothing.
    game.Swipe({0.0f, 1000.0f});
    EXPECT_EQ(PromptText(game), "Swipe to Aim Your Target");
    EXPECT_EQ(game.Prefs().GetInt(Constants::startShooting), 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Gun()->CurrentAmmo() > 0; }, 5.0))
        << "the gun never loaded";
    const int magazine = game.Gun()->CurrentAmmo();
    for (int press = 0; press < 8; ++press) {  // past the reload's animation, whatever its length
        game.Fire();
        game.Frames(20);
    }
    EXPECT_EQ(game.Gun()->CurrentAmmo(), magazine);
    EXPECT_EQ(Constants::totalBulletUsedInLevel, 0);

    // On a bottle it asks for the shot, and the shot is allowed.
    ASSERT_TRUE(game.PlayUntil([] { return Constants::totalBulletUsedInLevel > 0; }));
    EXPECT_EQ(PromptText(game), "Now Shoot to Your Aim");
    EXPECT_EQ(game.Prefs().GetInt(Constants::startShooting), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::isTutorialFinish), 0);

    ASSERT_TRUE(game.PlayUntil([] { return Constants::targetHitCounter > 0; }));
    EXPECT_EQ(game.Prefs().GetInt(Constants::isTutorialFinish), 1);
    EXPECT_FALSE(game.Shown(kTutorial)) << "the overlay goes with the tutorial";
    EXPECT_EQ(game.Prefs().GetInt(Constants::startShooting), 1);

    // A later launch plays without the tutorial, and its keys stay set.
    game.Restart();
    game.OpenGame();
    ASSERT_TRUE(game.Tap(kPlayButton));
    EXPECT_TRUE(game.Shown("UI/HUD"));
    EXPECT_FALSE(game.Shown(kTutorial));
    EXPECT_EQ(game.Prefs().GetInt(Constants::isTutorialFinish), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::startShooting), 1);
}

}  // namespace
}  // namespace game::test
