// Stars, score, coins and the bonus meter of the completion dialog.

#include <gtest/gtest.h>

#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/level/RewardCalculation.h"
#include "game/state/Constants.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// A completion dialog with three stars, the score labels, the meter and its buttons.
struct Dialog {
    // Builds the dialog's objects in the given world and wires them into RewardCalculation by
    // hand, as scene data would. The Dialog keeps bare pointers to what the world holds, so it
    // must not be used once that GameWorld is gone or restarted.
    explicit Dialog(GameWorld& game) {
        engine::World& world = game.World();
        engine::GameObject& root = world.CreateObject("Controller");
        auto make = [&](const char* name,
                        engine::Transform* parent = nullptr) -> engine::GameObject& {
            engine::GameObject& o = world.CreateObject(name, parent);
            return o;
        };
        for (const char* name : {"Star0", "Star1", "Star2"}) {
            engine::GameObject& star = make(name);
            // The stars start switched off, so StarsOn counts just the ones that the reward code
            // has turned on.
            star.SetActive(false);
            stars.push_back(&star);
        }
        meter = &make("Meter");
        meter->SetActive(false);
        // RewardCalculation is handed this fill but not the meter, yet the tests expect the meter
        // itself to switch on and off. The parent link made here is the only tie between the two.
        fill = &make("Fill", &meter->Xform()).AddComponent<engine::UiImage>();
        fill->SetFillAmount(0.0f);
        percent = &make("Percent").AddComponent<engine::Label>();
        score = &make("Score").AddComponent<engine::Label>();
        added = &make("Added").AddComponent<engine::Label>();
        bonusButton = &make("BonusButton");
        doubleButton = &make("DoubleButton");
        rewards = &root.AddComponent<RewardCalculation>();
        for (engine::GameObject* star : stars) {
            rewards->levelCompleteStars.emplace_back(star);
        }
        rewards->bonusLevelSliderImage.Reset(fill);
        rewards->bonusPercentageText.Reset(percent);
        rewards->scoreLevelCompleteText.Reset(score);
        rewards->scoreToAddInTotalLevelCompleteText.Reset(added);
        rewards->bonusLevelPlayButton.Reset(bonusButton);
        rewards->WatchVideoButtonFor2X.Reset(doubleButton);
        // Five steps of 0.2 fill the meter. A test that needs another step overwrites this before
        // its first AddBonus.
        rewards->bonusAddValue = 0.2f;
        // The ad manager's start-up requests a rewarded video; it loads within half a second.
        AdsManager::Instance(world);
        // Without these frames no rewarded video would be ready, and the full-meter test expects
        // the bonus button to come on because one is.
        game.Frames(30);
    }

    int StarsOn() const {
        int n = 0;
        for (const engine::GameObject* star : stars) {
            n += star->ActiveSelf() ? 1 : 0;
        }
        return n;
    }

    std::vector<engine::GameObject*> stars;
    engine::GameObject* meter;
    engine::UiImage* fill;
    engine::Label* percent;
    engine::Label* score;
    engine::Label* added;
    engine::GameObject* bonusButton;
    engine::GameObject* doubleButton;
    RewardCalculation* rewards;
};

// Each score in the table is 10 per target plus 500, 250 or 100 for three, two or one stars. With
// 5 targets, 7 bullets give two stars and 250 + 50 = 300, while 8 bullets give one star and 100 +
// 50 = 150. Using fewer bullets than targets pays the same as using exactly as many.
TEST(RewardCalculation, StarsAndScoreFromBulletsUsed) {
    struct Case {
        int targets, used, stars, score;
    };
    const Case cases[] = {
        {5, 5, 3, 550}, {5, 7, 2, 300}, {5, 8, 1, 150}, {5, 2, 3, 550},
        {3, 4, 2, 280}, {3, 5, 1, 130}, {1, 1, 3, 510}, {1, 2, 1, 110},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the stored meter value from carrying over, since a meter
        // found full would turn a later case into a bonus level.
        GameWorld game;
        Dialog dialog(game);
        game.Prefs().SetInt("totalCoins", 1000);
        // These are statics that belong to no GameWorld, so each case sets the ones its result
        // depends on.
        Constants::totalTargets = c.targets;
        Constants::totalBulletUsedInLevel = c.used;
        Constants::currentLevelScore = 40;  // coins picked up in a normal level are not paid again
        dialog.rewards->RewardCalculate();
        EXPECT_EQ(dialog.StarsOn(), c.stars) << c.targets << "/" << c.used;
        EXPECT_EQ(Constants::currentLevelScore, c.score);
        EXPECT_EQ(dialog.score->Text(), std::to_string(c.score));
        EXPECT_EQ(dialog.added->Text(), "+" + std::to_string(c.score));
        EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 1000 + c.score);
        EXPECT_TRUE(dialog.meter->ActiveSelf());
    }
}

TEST(RewardCalculation, MeterReachesExactlyFullOnlyWithStepsThatSumToOne) {
    struct Case {
        float step;
        int completionsToFull;  // 0: never exactly full
    };
    for (const Case& c : {Case{0.2f, 5}, Case{0.25f, 4}, Case{0.1f, 0}}) {
        GameWorld game;
        Dialog dialog(game);
        dialog.rewards->bonusAddValue = c.step;
        Constants::totalTargets = 1;
        Constants::totalBulletUsedInLevel = 1;
        int fullAt = 0;
        // Eleven steps take the 0.1 case one past its tenth, where a sum without rounding would be
        // 1.0. Because no float sum there equals 1.0f, the loop runs to its end and the label
        // reads 110%. Steps of 0.25 are exact in binary, so four of them give 1.0f.
        for (int i = 1; i <= 11 && fullAt == 0; ++i) {
            dialog.rewards->AddBonus();
            if (game.Prefs().GetFloat("bonusValue") == 1.0f) {
                fullAt = i;
                EXPECT_EQ(dialog.percent->Text(), "100%");
                EXPECT_TRUE(dialog.bonusButton->ActiveSelf()) << "a rewarded video is available";
                EXPECT_FALSE(dialog.doubleButton->ActiveSelf());
            }
        }
        EXPECT_EQ(fullAt, c.completionsToFull) << "step " << c.step;
        if (c.completionsToFull == 0) {
            EXPECT_EQ(dialog.percent->Text(), "110%") << "0.1 sums pass 1.0 without touching it";
        }
    }
}

TEST(RewardCalculation, PercentTextHasSevenSignificantDigitsAndNoTrailingZeros) {
    EXPECT_EQ(RewardCalculation::BonusPercentText(0.6f), "60%");
    EXPECT_EQ(RewardCalculation::BonusPercentText(1.0f), "100%");
    EXPECT_EQ(RewardCalculation::BonusPercentText(0.0f), "0%");
    EXPECT_EQ(RewardCalculation::BonusPercentText(0.125f), "12.5%");
    // The float nearest to 100 times 1.0f / 3.0f is about 33.333336, which rounds to 33.33334 at
    // seven digits. An exact third would have given 33.33333.
    EXPECT_EQ(RewardCalculation::BonusPercentText(1.0f / 3.0f), "33.33334%");
}

// A stored meter of exactly 1.0 makes the next completion a bonus level. It gives three stars even
// with 9 bullets for 4 targets, and the score is the 200 collected plus 500 for the stars plus 4 *
// 10.
TEST(RewardCalculation, BonusLevelAddsToCollectedCoinsAndEmptiesTheMeter) {
    GameWorld game;
    Dialog dialog(game);
    game.Prefs().SetFloat("bonusValue", 1.0f);
    Constants::totalTargets = 4;
    Constants::totalBulletUsedInLevel = 9;  // the bullets used do not matter in a bonus level
    Constants::currentLevelScore = 200;     // coin objects hit during the bonus level
    dialog.rewards->RewardCalculate();
    EXPECT_EQ(dialog.StarsOn(), 3);
    EXPECT_EQ(Constants::currentLevelScore, 200 + 500 + 40);
    EXPECT_EQ(game.Prefs().GetFloat("bonusValue"), 0.0f);
    EXPECT_FALSE(dialog.meter->ActiveSelf());
    EXPECT_FALSE(dialog.bonusButton->ActiveSelf());
    EXPECT_TRUE(dialog.doubleButton->ActiveSelf());
}

// Each call doubles the current score and pays the whole doubled amount on top of what was already
// paid. The total therefore goes 550, 1650, 3850.
TEST(RewardCalculation, DoubledRewardTwiceDoublesAgainAndPaysAgain) {
    GameWorld game;
    Dialog dialog(game);
    // The current score needs no reset here: in a normal level RewardCalculate replaces it, and
    // only a bonus level adds to it.
    Constants::totalTargets = 5;
    Constants::totalBulletUsedInLevel = 5;
    dialog.rewards->RewardCalculate();        // 550 paid
    dialog.rewards->WatchVideoFor2XReward();  // 1100 more
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 550 + 1100);
    EXPECT_EQ(dialog.added->Text(), "+1100");
    EXPECT_EQ(dialog.score->Text(), "550") << "the score label keeps the single score";
    dialog.rewards->WatchVideoFor2XReward();
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 550 + 1100 + 2200);
}

TEST(RewardCalculation, CoinsSaturateInsteadOfOverflowing) {
    GameWorld game;
    Dialog dialog(game);
    // This is 347 below the largest int, so paying 550 would go 203 past it and the total stops at
    // the maximum.
    game.Prefs().SetInt("totalCoins", 2147483300);
    Constants::totalTargets = 5;
    Constants::totalBulletUsedInLevel = 5;
    dialog.rewards->RewardCalculate();
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 2147483647);
    // The score after n calls would be 550 * 2^n, which first passes the int maximum at n = 22.
    // Forty calls therefore also cover doubling a score that has already saturated.
    for (int i = 0; i < 40; ++i) {
        dialog.rewards->WatchVideoFor2XReward();
    }
    EXPECT_EQ(Constants::currentLevelScore, 2147483647);
    EXPECT_EQ(game.Prefs().GetInt("totalCoins"), 2147483647);
}

TEST(RewardCalculation, MeterFillEasesUpNeverDownAndHoldsAtTimeScaleZero) {
    GameWorld game;
    Dialog dialog(game);
    game.Prefs().SetFloat("bonusValue", 0.4f);
    game.Seconds(0.5);
    const float halfway = dialog.fill->FillAmount();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.4f);
    game.World().Time().SetTimeScale(0.0f);
    game.Seconds(1.0);
    // Exact equality holds because the easing moves only in physics steps, and none run at time
    // scale zero.
    EXPECT_EQ(dialog.fill->FillAmount(), halfway) << "no physics steps while paused";
    game.World().Time().SetTimeScale(1.0f);
    // The fill approaches its target gradually, so it gets ten seconds and is then compared with a
    // tolerance.
    game.Seconds(10.0);
    EXPECT_NEAR(dialog.fill->FillAmount(), 0.4f, 1e-3f);
    game.Prefs().SetFloat("bonusValue", 0.0f);  // the meter emptied: the fill stays
    game.Seconds(1.0);
    EXPECT_NEAR(dialog.fill->FillAmount(), 0.4f, 1e-3f);
}

TEST(RewardCalculation, QuittingWithAFullMeterForfeitsIt) {
    GameWorld game;
    Dialog dialog(game);
    game.Prefs().SetFloat("bonusValue", 1.0f);
    game.Restart();  // quit hooks, then the final save, then a new process
    EXPECT_EQ(game.Prefs().GetFloat("bonusValue"), 0.0f);
}

}  // namespace
}  // namespace game::test
