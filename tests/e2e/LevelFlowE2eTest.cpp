// Whole levels played from the menu's play button: the completion dialog with its pay and
// the advance, a failure with the rewarded continue, and the bonus level the meter offers
// after five completions; each checked on the dialogs shown and the keys stored.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Label.h"
#include "game/level/RewardCalculation.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kNextButton = "UI/CompleteDialog/Panel/NextButton";
constexpr const char* kBonusButton = "UI/CompleteDialog/Panel/BonusButton";
constexpr const char* kDoubleButton = "UI/CompleteDialog/Panel/DoubleButton";
constexpr const char* kContinueButton = "UI/FailDialog/Panel/Continue";

// A missing object gives a text that names the path, so the comparison fails with a readable
// message instead of a null dereference. An object that is found must carry a Label.
std::string LabelText(E2eGame& game, const std::string& path) {
    const engine::GameObject* label = game.World().Find(path);
    return label ? label->GetComponent<engine::Label>()->Text() : "(" + path + " not shown)";
}

// Looked up again on every call rather than kept, because the tests reload the scene between
// levels. An active RewardCalculation must exist, as the result is dereferenced unchecked.
const RewardCalculation& Rewards(E2eGame& game) {
    return *game.World().FindFirstActive<RewardCalculation>();
}

/// Stars the reward rule gives for the bullets used on this level's bottles.
int StarsEarned() {
    const int bottles = Constants::totalTargets;
    const int used = Constants::totalBulletUsedInLevel;
    // The halving is integer division. With 5 bottles, up to 5 bullets give 3 stars, 6 or 7 give 2
    // (5 + 5 / 2 = 7), and 8 or more give 1.
    return used <= bottles ? 3 : used <= bottles + bottles / 2 ? 2 : 1;
}

/// The pay of a normal level: the stars' score plus a share per bottle.
int NormalLevelPay(E2eGame& game) {
    const RewardCalculation& r = Rewards(game);
    // Index 0 only pads the array so that the star count can be the index; StarsEarned() returns 1
    // to 3.
    const int stars[] = {0, r.OneStarsScoreValue, r.TwoStarsScoreValue, r.ThreeStarsScoreValue};
    return stars[StarsEarned()] + r.oneBottleHitScore * Constants::totalTargets;
}

// Counts the star objects switched on themselves, whatever their parents' state, and skips empty
// entries.
int StarsShown(E2eGame& game) {
    const auto& stars = Rewards(game).levelCompleteStars;
    return static_cast<int>(std::count_if(
        stars.begin(), stars.end(), [](const auto& star) { return star && star->ActiveSelf(); }));
}

bool IsOneOf(const engine::GameObject* level,
             const std::vector<engine::WeakRef<engine::GameObject>>& list) {
    // The null check comes first so that a missing level cannot match a list entry whose Get() is
    // null as well.
    return level && std::any_of(list.begin(), list.end(),
                                [&](const auto& entry) { return entry.Get() == level; });
}

// Counts all rewarded shows recorded so far, so callers take the number before a press and expect
// one more after it.
int RewardedShows(E2eGame& game) {
    const auto& calls = game.Ads().Admob().Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.operation == "ShowRewarded";
    }));
}

TEST(LevelFlowE2e, ACompletionPaysShowsItsDialogAndAdvancesForGood) {
    E2eGame game;
    game.OpenGame();
    ASSERT_EQ(game.ChosenLevel(), game.Levels().levels.front().Get());

    const LevelPlay play = game.PlayFromMenu();
    ASSERT_TRUE(play.completed) << "the first level was not completed";
    EXPECT_EQ(Constants::targetHitCounter, Constants::totalTargets);
    EXPECT_FALSE(game.Shown("UI/HUD"));
    EXPECT_FALSE(game.Shown("UI/Menu"));
    EXPECT_EQ(StarsShown(game), StarsEarned());
    // Worked out while the completed level's counters still stand; a reload starts them over, as
    // the retry test checks for the hit counter.
    const int pay = NormalLevelPay(game);
    EXPECT_EQ(LabelText(game, "UI/CompleteDialog/Panel/Score"), std::to_string(pay));
    EXPECT_EQ(LabelText(game, "UI/CompleteDialog/Panel/Added"), "+" + std::to_string(pay));
    const int coins = play.coinsBefore + pay;
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins);
    // The stored level is an index from 0: completing levels[0] stores 1, and the reload below
    // then chooses levels[1].
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::gamePlayTimes), 1);
    EXPECT_EQ(game.Prefs().GetFloat(Constants::bonusValue), Rewards(game).bonusAddValue);

    ASSERT_TRUE(game.Tap(kNextButton));
    // The next level is chosen in the reloaded scene, so ChosenLevel() may be compared only after
    // this wait.
    ASSERT_TRUE(game.AwaitReload());
    EXPECT_EQ(game.ChosenLevel(), game.Levels().levels[1].Get());
    EXPECT_TRUE(game.Shown("UI/Menu"));

    // A new launch keeps the progress and the coins, once.
    game.Restart();
    // Restart() alone does not bring the menu back; the game has to be opened again before its
    // stored keys and labels are checked.
    game.OpenGame();
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins);
    EXPECT_EQ(game.ChosenLevel(), game.Levels().levels[1].Get());
    EXPECT_EQ(LabelText(game, "UI/Menu/ProgressBar/Current/Label"), "1");
    EXPECT_EQ(LabelText(game, "UI/Menu/ProgressBar/Next/Label"), "2");
    ASSERT_TRUE(game.Tap(kPlayButton));
    EXPECT_EQ(LabelText(game, "UI/HUD/Coins/Count"), std::to_string(coins));
}

TEST(LevelFlowE2e, AFailureOffersTheRewardedContinueAndPlayGoesOnToCompletion) {
    E2eGame game;
    game.OpenGame();
    ASSERT_TRUE(game.Tap(kPlayButton));
    // One bottle is broken before the gun is emptied, so the level fails half done and the
    // continue has earlier hits to keep.
    ASSERT_TRUE(game.PlayUntil([] { return Constants::targetHitCounter > 0; }));
    ASSERT_TRUE(game.EmptyTheGun());
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kFailDialog); }, 5.0))
        << "no failure dialog after the last bullet missed";
    EXPECT_FALSE(game.Shown(kCompleteDialog));
    // A failed play counts as a finished one but leaves the level index at 0; the completion after
    // the continue makes the count 2.
    EXPECT_EQ(game.Prefs().GetInt(Constants::gamePlayTimes), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 0);

    const int shows = RewardedShows(game);
    ASSERT_TRUE(game.Tap(kContinueButton));
    EXPECT_EQ(RewardedShows(game), shows + 1) << "the continue shows a rewarded video";
    EXPECT_FALSE(game.Shown(kFailDialog));
    EXPECT_TRUE(game.Shown("UI/HUD"));
    EXPECT_FALSE(Constants::isGameFail);
    // Loaded and spare bullets are added together, since a reload only moves bullets between them.
    // The sum is awaited because the bullets may reach the gun some frames after the press.
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.Gun()->CurrentAmmo() + game.Gun()->TotalAmmo() == 5; }, 3.0))
        << "the continue's five bullets did not reach the gun";

    const LevelPlay play = game.PlayLevel();
    ASSERT_TRUE(play.completed) << "play did not go on to the completion";
    // The hit made before the failure still counts here, so the continue resumed the level and did
    // not start it over.
    EXPECT_EQ(Constants::targetHitCounter, Constants::totalTargets);
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::gamePlayTimes), 2);
    // The pay follows the normal rule, worked out from the counters as they stand after the
    // continue.
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), play.coinsBefore + NormalLevelPay(game));
}

TEST(LevelFlowE2e, AFailureRetriedReplaysTheLevelAndStaysCountedAcrossARestart) {
    E2eGame game;
    game.OpenGame();
    // Keeps the path and not the pointer: the reload replaces the scene, so the same level may be
    // a different object afterwards.
    const std::string level = game.ChosenLevel()->Path();
    ASSERT_TRUE(game.Tap(kPlayButton));
    ASSERT_TRUE(game.PlayUntil([] { return Constants::targetHitCounter > 0; }));
    ASSERT_TRUE(game.EmptyTheGun());
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kFailDialog); }, 5.0));
    // Read after the failure and before the retry, so the comparison after the restart shows that
    // neither the retry nor the new launch changed the coins.
    const int coins = game.Prefs().GetInt(Constants::totalCoins);

    ASSERT_TRUE(game.Tap("UI/FailDialog/Panel/Retry"));
    ASSERT_TRUE(game.AwaitReload());
    EXPECT_EQ(game.ChosenLevel()->Path(), level) << "a retry plays the same level";
    EXPECT_EQ(Constants::targetHitCounter, 0);
    // The launch in between means the checks below read what was stored, not what was left in
    // memory.
    game.Restart();
    game.OpenGame();
    EXPECT_EQ(game.Prefs().GetInt(Constants::gamePlayTimes), 1);
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 0);
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins) << "a failure pays nothing";
    EXPECT_EQ(game.Prefs().GetInt(Constants::isTutorialFinish), 1);
}

TEST(LevelFlowE2e, FiveCompletionsFillTheMeterAndItsBonusLevelEmptiesIt) {
    E2eGame game;
    game.OpenGame();
    float meter = 0.0f;
    for (int completion = 1; completion <= 5; ++completion) {
        // The first round starts from the menu OpenGame() left; the later ones start on the
        // previous completion dialog and must go through Next and a reload.
        if (completion > 1) {
            ASSERT_TRUE(game.Tap(kNextButton));
            ASSERT_TRUE(game.AwaitReload());
        }
        ASSERT_TRUE(IsOneOf(game.ChosenLevel(), game.Levels().levels)) << completion;
        ASSERT_TRUE(game.PlayFromMenu().completed) << "completion " << completion;
        // Summed step by step because the comparison with the stored float is exact; a product
        // such as 5 * bonusAddValue could round differently. Five steps must reach 1.0, so each is
        // about 0.2.
        meter += Rewards(game).bonusAddValue;
        EXPECT_EQ(game.Prefs().GetFloat(Constants::bonusValue), meter) << completion;
        // The review card comes up with the third completion and is closed before the next round
        // taps the Next button.
        if (completion == 3) {
            ASSERT_TRUE(game.CloseReviewCard());
        }
    }
    ASSERT_EQ(game.Prefs().GetFloat(Constants::bonusValue), 1.0f);
    // Four completions moved the index from 0 to 4. The fifth filled the meter and did not move
    // it; completing the bonus level below makes it 5.
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 4) << "a full meter holds the level";
    EXPECT_EQ(LabelText(game, "UI/CompleteDialog/Panel/BonusMeter/Percent"), "100%");
    // With a full meter the dialog offers the bonus level in place of the doubled reward.
    EXPECT_TRUE(game.Shown(kBonusButton));
    EXPECT_FALSE(game.Shown(kDoubleButton));

    const int shows = RewardedShows(game);
    ASSERT_TRUE(game.Tap(kBonusButton));
    EXPECT_EQ(RewardedShows(game), shows + 1);
    // The press shows the video and then reloads the scene, which picks its level from BonusLevels
    // instead of the normal list.
    ASSERT_TRUE(game.AwaitReload());
    ASSERT_TRUE(IsOneOf(game.ChosenLevel(), game.Levels().BonusLevels));

    const LevelPlay play = game.PlayFromMenu();
    ASSERT_TRUE(play.completed) << "the bonus level was not completed";
    // Three is expected outright and not StarsEarned(), so the bullets used do not enter into a
    // bonus level's stars here.
    EXPECT_EQ(StarsShown(game), 3);
    EXPECT_EQ(game.Prefs().GetFloat(Constants::bonusValue), 0.0f);
    EXPECT_EQ(game.Prefs().GetInt(Constants::currentLevel), 5);
    EXPECT_FALSE(game.Shown("UI/CompleteDialog/Panel/BonusMeter"));
}

}  // namespace
}  // namespace game::test
