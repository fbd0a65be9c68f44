// Ads shown on the screen as the windowed game shows them: a full-screen ad takes every press
// until the player closes it, and once it is closed the game answers the player's input
// again, paused or in play.

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kAd = "AdOverlay/FullScreen";
constexpr const char* kAdClose = "AdOverlay/FullScreen/Close";

class AdOverlayE2e : public ::testing::Test {
protected:
    void SetUp() override {
        game.ShowAdsOnScreen();
        game.OpenGame();
        ASSERT_TRUE(game.Tap(kPlayButton));
        game.Seconds(1.0);  // the first ads load
    }

    E2eGame game;
};

TEST_F(AdOverlayE2e, ThePauseInterstitialTakesThePressesUntilClosed) {
    ASSERT_TRUE(game.Tap("UI/HUD/PauseButton"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kAd); }, 0.5)) << "no interstitial shown";
    ASSERT_TRUE(game.Tap("UI/PauseDialog/Panel/Resume"));
    EXPECT_EQ(game.World().Time().TimeScale(), 0.0f) << "a press went through the ad";
    EXPECT_TRUE(game.Shown("UI/PauseDialog"));

    ASSERT_TRUE(game.Tap(kAdClose));
    EXPECT_FALSE(game.Shown(kAd));
    ASSERT_TRUE(game.Tap("UI/PauseDialog/Panel/Resume"));
    EXPECT_EQ(game.World().Time().TimeScale(), 1.0f);
    EXPECT_FALSE(game.Shown("UI/PauseDialog"));
    EXPECT_TRUE(game.PlayLevel().completed) << "play did not go on after the ad";
}

TEST_F(AdOverlayE2e, TheContinuesVideoHoldsTheGunUntilClosedThenPlayGoesOn) {
    ASSERT_TRUE(game.PlayUntil([] { return Constants::targetHitCounter > 0; }));
    ASSERT_TRUE(game.EmptyTheGun());
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kFailDialog); }, 5.0));
    ASSERT_TRUE(game.Tap("UI/FailDialog/Panel/Continue"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kAd); }, 0.5)) << "no rewarded video shown";
    EXPECT_EQ(Constants::totalBulletsInLevel, 5) << "the bullets come with the press";

    // The gun reloads behind the video but does not fire from under it.
    const int used = Constants::totalBulletUsedInLevel;
    for (int press = 0; press < 8; ++press) {
        game.Fire();
        game.Frames(20);
    }
    EXPECT_EQ(Constants::totalBulletUsedInLevel, used);
    const auto* countdown = game.World().Find("AdOverlay/FullScreen/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(game.RunUntil(
        [&] { return countdown->GetComponent<engine::Label>()->Text() == "Reward granted"; }, 6.0));

    ASSERT_TRUE(game.Tap(kAdClose));
    EXPECT_FALSE(game.Shown(kAd));
    const LevelPlay play = game.PlayLevel();
    EXPECT_TRUE(play.completed) << "play did not go on after the video";
    EXPECT_EQ(Constants::targetHitCounter, Constants::totalTargets);
}

}  // namespace
}  // namespace game::test
