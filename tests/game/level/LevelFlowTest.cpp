// The level flow of the "Game" scene, played headless through its bound operations and
// buttons, with frames stepped as the game steps them.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameUiController.h"
#include "game/level/LevelController.h"
#include "game/level/RewardCalculation.h"
#include "game/state/Constants.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/review/ServiceStandIns.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

class LevelFlowTest : public ::testing::Test {
protected:
    void Load() {
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
        controller = GameUiController::instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    /// Presses a button of the scene (its click runs its bindings).
    void Press(const std::string& path) {
        engine::GameObject* button = game.World().Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(game.World().SendMessage(*button, engine::Button::kClick)) << path;
    }
    bool Shown(const std::string& path) { return game.World().Find(path) != nullptr; }
    /// Frames until the scene has been replaced (a reload), at most two seconds' worth.
    void AwaitReload() {
        const GameUiController* old = controller;
        for (int i = 0; i < 120 && GameUiController::instance.Get() == old; ++i) {
            game.Frames(1);
        }
        game.Frames(1);
        controller = GameUiController::instance.Get();
        ASSERT_NE(controller, old) << "the scene was not reloaded";
    }
    engine::SettingsStore& Prefs() { return game.Prefs(); }

    GameWorld game;
    GameUiController* controller = nullptr;
};

TEST_F(LevelFlowTest, FirstRunWritesDefaultsAndSetsUpTheFirstLevel) {
    Load();
    // Marks that the defaults have been written. Tests that store their own values before Load set
    // it to 1 first, so that a first run does not write over them.
    EXPECT_EQ(Prefs().GetInt("preferancesSet"), 1);
    EXPECT_TRUE(Shown("Levels/Level1"));
    EXPECT_FALSE(Shown("Levels/Level2"));
    // Level 1 has three bottles and four bullets, which leaves one shot to spare. The HUD count
    // read further down is this number of targets.
    EXPECT_EQ(Constants::totalTargets, 3);
    EXPECT_EQ(Constants::totalBulletsInLevel, 4);
    // The rig stands on the level's start marker.
    const engine::Vec3 rig = game.World().Find("Players/HandgunRig")->Xform().Position();
    const engine::Vec3 marker =
        game.World().Find("Levels/Level1/PlayerPosition")->Xform().Position();
    EXPECT_EQ(rig, marker);
    // Play clicks, hides the menu, shows the HUD, and the tutorial on a first play.
    Press("UI/Menu/PlayButton");
    const auto& played = game.World().Service<engine::AudioEngine>()->Recorder()->Records();
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const engine::PlayRecord& r) { return r.clip == "UIClick"; }),
              1);
    EXPECT_FALSE(Shown("UI/Menu"));
    EXPECT_TRUE(Shown("UI/HUD"));
    EXPECT_TRUE(Shown("UI/Tutorial"));
    // The HUD has only just opened, so it gets two frames to fill in its labels before they are
    // read.
    game.Frames(2);
    EXPECT_EQ(game.World().Find("UI/HUD/Bottles/Count")->GetComponent<engine::Label>()->Text(),
              "3");
    // The bottles left, told apart from the gun panel's bullets by their icon.
    EXPECT_EQ(game.World().Find("UI/HUD/Bottles/Icon")->GetComponent<engine::UiImage>()->Sprite(),
              "bottle");
    // The image holds only a sprite name, so the atlas is asked as well whether that name exists.
    EXPECT_TRUE(engine::SpriteAtlas::IsKnown("bottle"));
}

TEST_F(LevelFlowTest, CompletionOpensTheDialogAfterTwoSecondsPaysOnceAndAdvances) {
    Load();
    controller->LevelComplete();
    controller->LevelComplete();  // the gun's last shot and the last bottle both report it
    // The two-second wait is bracketed: the dialog is still closed at 1.9 seconds and open at 2.1.
    game.Seconds(1.9);
    EXPECT_FALSE(Shown("UI/CompleteDialog"));
    game.Seconds(0.2);
    EXPECT_TRUE(Shown("UI/CompleteDialog"));
    EXPECT_FALSE(Shown("UI/HUD"));
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
    // Three stars pay 500 and three bottles 10 each, which makes 530. If the second report paid
    // too, the balance would be 1060.
    EXPECT_EQ(Prefs().GetInt("totalCoins"), 530) << "three stars and three bottles, once";
    EXPECT_EQ(Prefs().GetInt("gamePlayTimes"), 1);
    // One completion fills a fifth of the bonus meter, which is full at 1.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("bonusValue"), 0.2f);
    controller->LevelFailed();
    game.Seconds(3);
    EXPECT_FALSE(Shown("UI/FailDialog")) << "a completed level cannot fail";

    Press("UI/CompleteDialog/Panel/NextButton");
    AwaitReload();
    // The stored level counts from zero, so a CurrentLevel of 1 selects Level2.
    EXPECT_TRUE(Shown("Levels/Level2"));
    EXPECT_EQ(Prefs().GetInt("totalCoins"), 530);
}

TEST_F(LevelFlowTest, TheCoinAnimationCountsTheBalanceUpByTenthsOfTheScore) {
    Load();
    Prefs().SetInt("totalCoins", 1234);
    // The balance was changed directly in the settings, so the label has to be refreshed before
    // the level ends to start from 1234.
    controller->UpdateTextScore();
    // A score that is not a multiple of ten: 477 + 3 bottles × 10 = 507, counted up by 50s.
    game.World().Find("GameManager")->GetComponent<RewardCalculation>()->ThreeStarsScoreValue = 477;
    controller->LevelComplete();
    game.Seconds(2.1);
    // The whole score is stored at once, 1234 + 507 = 1741, while the label keeps the old figure
    // until the coins fly.
    ASSERT_EQ(Prefs().GetInt("totalCoins"), 1741);
    const auto* coins = controller->totalScoreTextGamePlay.Get();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Text(), "1234") << "the label waits for the coin animation";
    Press("UI/CompleteDialog/Panel/NoThanks");
    game.Seconds(1.0);  // ten coins, each of whose animations steps the label once
    // In whole numbers 507 / 10 is 50, so ten coins add 500 and the label ends at 1734. The
    // remaining 7 are in the stored balance but not yet on the label.
    EXPECT_EQ(coins->Text(), "1734") << "ten steps of 50, not the stored 1741";
}

TEST_F(LevelFlowTest, AfterTheDoubledRewardTheCoinsGoAndTheButtonsCloseUp) {
    Load();
    controller->LevelComplete();
    game.Seconds(2.1);
    const std::string panel = "UI/CompleteDialog/Panel/";
    // Gives the horizontal screen centre of an element. It looks the element up on each call,
    // because the buttons move between the two measurements.
    const auto centre = [&](const std::string& path) {
        return game.World().Find(path)->GetComponent<engine::UiRect>()->ScreenBox().Center().x;
    };
    const float middle = centre("UI/CompleteDialog/Panel");
    ASSERT_TRUE(Shown(panel + "DoubleButton"));
    EXPECT_GT(centre(panel + "NextButton"), middle + 100.0f) << "beside the 2X button";
    Press(panel + "DoubleButton");
    // At 0.3 seconds the coins are still on screen, and the Next button has already moved to the
    // middle.
    game.Seconds(0.3);
    EXPECT_TRUE(Shown(panel + "CoinsAnim/Coin0")) << "the coins pop";
    EXPECT_NEAR(centre(panel + "NextButton"), middle, 1.0f) << "alone in the middle";
    game.Seconds(1.0);
    // At 1.3 seconds all ten coins must be hidden again, so that none is left lying over the
    // panel.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(Shown(panel + "CoinsAnim/Coin" + std::to_string(i))) << i;
    }
    EXPECT_EQ(controller->totalScoreTextGamePlay->Text(),
              std::to_string(Prefs().GetInt("totalCoins")))
        << "the count stops at the balance";
    // The completion has already paid 530 and the 2X button adds twice that, 1060, which brings
    // the balance to 1590.
    EXPECT_EQ(Prefs().GetInt("totalCoins"), 3 * 530);
}

TEST_F(LevelFlowTest, TheHudShowsTheBalanceLeftByAPurchaseInTheMenusShop) {
    Load();
    // Enough for one purchase: the item reached by a single step in the shop costs 500, so 130
    // must be left.
    Prefs().SetInt("totalCoins", 630);
    game.Frames(1);
    Press("UI/Menu/ShopButton");
    game.Frames(1);
    Press("UI/ShopPanel/NextButton");
    game.Frames(1);
    Press("UI/ShopPanel/BuyButton");
    game.Frames(1);
    ASSERT_EQ(Prefs().GetInt("totalCoins"), 130);
    Press("UI/ShopPanel/CloseButton");
    game.Frames(1);
    Press("UI/Menu/PlayButton");
    game.Frames(2);
    ASSERT_TRUE(Shown("UI/HUD/Coins/Count"));
    // The HUD opens only after the purchase, so it has to read the balance at that point. A figure
    // taken before the purchase would not be 130.
    EXPECT_EQ(game.World().Find("UI/HUD/Coins/Count")->GetComponent<engine::Label>()->Text(),
              "130");
}

TEST_F(LevelFlowTest, PauseDuringTheWaitDelaysTheDialogByItsLength) {
    Load();
    Press("UI/Menu/PlayButton");
    controller->LevelComplete();
    game.Seconds(1.0);
    Press("UI/HUD/PauseButton");
    EXPECT_EQ(game.World().Time().TimeScale(), 0.0f);
    // With the time scale at 0 these five seconds do not count towards the wait. One second before
    // the pause and 0.9 after it make 1.9, so the dialog is still closed; another 0.2 takes it
    // past two seconds.
    game.Seconds(5.0);
    EXPECT_FALSE(Shown("UI/CompleteDialog"));
    Press("UI/PauseDialog/Panel/Resume");
    game.Seconds(0.9);
    EXPECT_FALSE(Shown("UI/CompleteDialog"));
    game.Seconds(0.2);
    EXPECT_TRUE(Shown("UI/CompleteDialog"));
}

TEST_F(LevelFlowTest, FailureOnceAndNoCompletionWhileItStandsThenContinueLiftsIt) {
    Load();
    controller->LevelFailed();
    controller->LevelFailed();
    controller->LevelComplete();  // a bottle breaking after the failure was reported
    game.Seconds(2.1);
    EXPECT_TRUE(Shown("UI/FailDialog"));
    EXPECT_FALSE(Shown("UI/CompleteDialog"));
    // Three reports came in, but only the first one counts: one finished play, no completion and
    // no step to the next level.
    EXPECT_EQ(Prefs().GetInt("gamePlayTimes"), 1);
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 0);

    Press("UI/FailDialog/Panel/Continue");
    // The level started with four bullets and none has been fired; Continue adds one.
    EXPECT_EQ(Constants::totalBulletsInLevel, 5);
    EXPECT_FALSE(Shown("UI/FailDialog"));
    // No gun is in the scene yet to lift the failure; the guns' start does that.
    Constants::isGameFail = false;
    controller->LevelComplete();
    game.Seconds(2.1);
    EXPECT_TRUE(Shown("UI/CompleteDialog"));
    // The failure and the completion after Continue count as two finished plays, although the
    // level was never reloaded between them.
    EXPECT_EQ(Prefs().GetInt("gamePlayTimes"), 2);
}

// Every third finished play shows the interstitial; when that play is a completion the
// store's review is asked for first, and a failure asks for none.
TEST_F(LevelFlowTest, EveryThirdFinishedPlayShowsTheInterstitialAfterTheReviewOfACompletion) {
    engine::LogCapture log;
    // Installed before the scene loads, so the level flow finds a review service that counts its
    // requests.
    platform::ReviewService& store =
        platform::ServiceStandIns::Install(
            game.World(), {.analyticsLog = game.DataDir() / platform::AnalyticsLog::kFileName})
            .Review();
    std::vector<int> requestsAtInterstitial;
    // The sink runs while the line is being logged, so it notes how many reviews had been asked
    // for at the moment of the interstitial. Counts read after the play could not show which came
    // first.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("ShowInterstitial_Admob At Adsmanager") != std::string_view::npos) {
            requestsAtInterstitial.push_back(store.Requests());
        }
    });
    Load();
    // The sink waits for one of the manager's debug messages, so the switch is turned on here and
    // again after each reload.
    AdsManager::Instance(game.World())->debugLogEnable = true;
    // Plays 3 and 6 bring an interstitial. Play 3 is a failure, so the review count stays at 0;
    // play 6 is a completion and raises it to 1.
    const bool completes[] = {true, false, false, true, false, true};
    int requests = 0;
    for (size_t i = 0; i < std::size(completes); ++i) {
        SCOPED_TRACE("play " + std::to_string(i + 1));
        log.Clear();
        requestsAtInterstitial.clear();
        completes[i] ? controller->LevelComplete() : controller->LevelFailed();
        game.Seconds(2.1);
        const bool third = (i + 1) % 3 == 0;
        requests += third && completes[i] ? 1 : 0;
        EXPECT_EQ(store.Requests(), requests);
        // The expected list is {0} on play 3 and {1} on play 6, and empty on the others. A single
        // entry also proves that the interstitial was asked for once.
        EXPECT_EQ(requestsAtInterstitial, third ? std::vector<int>{requests} : std::vector<int>{})
            << "the interstitial comes after the review was asked for";
        Press(completes[i] ? "UI/CompleteDialog/Panel/NextButton" : "UI/FailDialog/Panel/Retry");
        AwaitReload();
        AdsManager::Instance(game.World())->debugLogEnable = true;
    }
    // The sink refers to local variables, so it must be removed before they go out of scope.
    engine::Log::RemoveSink(sink);
    // The count starts again after each third play, so six plays leave it at 0.
    EXPECT_EQ(Prefs().GetInt("gamePlayTimes"), 0);
}

TEST_F(LevelFlowTest, DeclineAndBonusReloadAfterTheirDelays) {
    Prefs().SetInt("preferancesSet", 1);
    // One completion adds 0.2, so starting from 0.8 this level fills the meter exactly.
    Prefs().SetFloat("bonusValue", 0.8f);
    Load();
    controller->LevelComplete();
    game.Seconds(2.1);
    EXPECT_EQ(Prefs().GetFloat("bonusValue"), 1.0f);
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 0)
        << "the level that fills the meter does not advance";
    EXPECT_TRUE(Shown("UI/CompleteDialog/Panel/BonusButton"));

    Press("UI/CompleteDialog/Panel/BonusButton");
    EXPECT_TRUE(Shown("UI/Loading"));
    EXPECT_TRUE(Constants::getBonus);
    const GameUiController* before = controller;
    // The bonus button waits one second before it reloads: the old controller must still be there
    // after 0.9, and AwaitReload then covers the rest.
    game.Seconds(0.9);
    EXPECT_EQ(GameUiController::instance.Get(), before) << "not before 1 s";
    AwaitReload();
    const auto* levels = game.World().FindFirstActive<LevelController>();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->ChosenLevel(), nullptr);
    // Both kinds of level are chosen by the same LevelController, so the name of the parent object
    // tells a bonus level from a normal one.
    EXPECT_EQ(levels->ChosenLevel()->Xform().Parent()->Owner().Name(), "BonusLevels");
    EXPECT_TRUE(Constants::getBonus) << "the bonus level keeps the flag";

    // The bonus level's completion empties the meter and then advances the level.
    controller->LevelComplete();
    game.Seconds(2.1);
    EXPECT_EQ(Prefs().GetFloat("bonusValue"), 0.0f);
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
    Press("UI/CompleteDialog/Panel/NoThanks");
    // Brackets the longer wait: 1.9 seconds after declining, the scene has not been replaced yet.
    game.Seconds(1.9);
    EXPECT_EQ(GameUiController::instance.Get(), controller) << "declining waits 2 s";
    AwaitReload();
    EXPECT_FALSE(Constants::getBonus) << "a normal level clears the bonus flag";
}

TEST_F(LevelFlowTest, ProgressSurvivesRetryAndANewProcessButQuittingForfeitsAFullMeter) {
    Load();
    controller->LevelComplete();
    game.Seconds(2.1);
    Press("UI/CompleteDialog/Panel/NextButton");
    AwaitReload();
    Press("UI/Menu/PlayButton");
    Press("UI/HUD/PauseButton");
    Press("UI/PauseDialog/Panel/Home");
    AwaitReload();
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
    // Fills the meter by hand, as if the player quit before using the bonus level.
    Prefs().SetFloat("bonusValue", 1.0f);

    // The restart keeps the stored settings. Level and coins come back unchanged, but the full
    // meter is found at 0, so the bonus has to be used in the session that earned it.
    game.Restart();
    EXPECT_EQ(Prefs().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(Prefs().GetInt("totalCoins"), 530);
    EXPECT_EQ(Prefs().GetFloat("bonusValue"), 0.0f);
    // The controller from before the restart must no longer be used; this load fetches the new
    // one.
    Load();
    EXPECT_TRUE(Shown("Levels/Level2"));
}

TEST_F(LevelFlowTest, ServiceBoundaryCallsComeInOrder) {
    engine::LogCapture log;
    Prefs().SetInt("preferancesSet", 1);
    // Two plays are already counted, so the completion below is the third and brings the
    // interstitial.
    Prefs().SetInt("gamePlayTimes", 2);
    // The manager is created and its messages turned on before the scene loads, because the banner
    // is hidden while the level starts.
    AdsManager::Instance(game.World())->debugLogEnable = true;
    Load();
    controller->LevelComplete();
    game.Seconds(2.1);
    const char* watched[] = {"HideBanner At Adsmanager", "ShowInterstitial_Admob At Adsmanager",
                             "Logging a level up event."};
    std::vector<std::string> calls;
    // Walks the log in order and keeps only exact matches, so the result is the sequence of calls
    // and not just their number.
    for (const auto& line : log.Lines()) {
        for (const char* w : watched) {
            if (line.text == w) {
                calls.push_back(w);
            }
        }
    }
    // Level start: banner hidden, then the start reported; completion on the third play:
    // interstitial, then the completion reported.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "HideBanner At Adsmanager", "Logging a level up event.",
                         "ShowInterstitial_Admob At Adsmanager", "Logging a level up event."}));
}

}  // namespace
}  // namespace game::test
