// A whole launch from the splash while neither ad network fills a single request: the game
// still reaches its game scene once, and every moment that would show an ad (pause, the third
// finished play, continue, the doubled reward, the bonus offer) goes on at once, granting
// what the press promises or withholding the offer that needs a video.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shatter/GameApp.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Label.h"
#include "game/level/RewardCalculation.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kNextButton = "UI/CompleteDialog/Panel/NextButton";
constexpr const char* kDoubleButton = "UI/CompleteDialog/Panel/DoubleButton";
constexpr const char* kBonusButton = "UI/CompleteDialog/Panel/BonusButton";

int CallsOf(const std::vector<platform::SdkCall>& calls, std::string_view operation) {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const auto& call) { return call.operation == operation; }));
}
int AdmobCalls(E2eGame& game, std::string_view operation) {
    return CallsOf(game.Ads().Admob().Calls(), operation);
}
int OrvanShows(E2eGame& game) {
    return CallsOf(game.Ads().Orvan().Calls(), "Show");
}

int Score(E2eGame& game) {
    return std::stoi(
        game.World().Find("UI/CompleteDialog/Panel/Score")->GetComponent<engine::Label>()->Text());
}

class NoAdFillE2e : public ::testing::Test {
protected:
    /// Next level from the completion dialog, into the reloaded scene's menu.
    void Next() {
        ASSERT_TRUE(game.Tap(kNextButton));
        ASSERT_TRUE(game.AwaitReload()) << "next level did not reload the scene";
    }
    void Complete(const std::string& what) { ASSERT_TRUE(game.PlayFromMenu().completed) << what; }

    E2eGame game{E2eGame::NoFill()};
};

TEST_F(NoAdFillE2e, FromTheSplashEveryAdMomentGoesOnWithoutAnAd) {
    engine::World& world = game.World();
    ASSERT_TRUE(world.Scenes().LoadBuildList());
    ASSERT_TRUE(world.Scenes().LoadSceneNow(world.Scenes().BuildList().front()));
    game.Frames(1);
    EXPECT_TRUE(game.Shown("UI/GDPRDialoge")) << "the consent question is up while unanswered";
    // Unanswered, the splash moves on after its delay of 3 s, once.
    ASSERT_TRUE(game.RunUntil([&] { return world.Scenes().ActiveSceneName() == "Game"; }, 3.5));
    game.Frames(1);
    const GameUiController* scene = GameUiController::instance.Get();
    ASSERT_NE(scene, nullptr);
    game.Seconds(4.0);
    EXPECT_EQ(GameUiController::instance.Get(), scene) << "the game scene loaded again";
    EXPECT_EQ(game.Prefs().GetInt("GDPRPolicy"), -1);
    EXPECT_GT(AdmobCalls(game, "LoadInterstitial"), 0) << "the ads were asked for";

    // Pause: the interstitial fails, the game stays paused until resumed.
    ASSERT_TRUE(game.Tap(kPlayButton));
    const int orvanShows = OrvanShows(game);
    ASSERT_TRUE(game.Tap("UI/HUD/PauseButton"));
    EXPECT_EQ(OrvanShows(game), orvanShows + 1) << "the interstitial falls back to Orvan";
    EXPECT_TRUE(game.Shown("UI/PauseDialog"));
    EXPECT_EQ(world.Time().TimeScale(), 0.0f);
    game.Seconds(1.0);
    ASSERT_TRUE(game.Tap("UI/PauseDialog/Panel/Resume"));
    EXPECT_FALSE(game.Shown("UI/PauseDialog"));
    EXPECT_EQ(world.Time().TimeScale(), 1.0f);

    // The doubled reward is paid at the press although no video can show.
    ASSERT_TRUE(game.PlayLevel().completed) << "first level";
    ASSERT_TRUE(game.Shown(kDoubleButton));
    const int coins = game.Prefs().GetInt(Constants::totalCoins);
    const int score = Score(game);
    ASSERT_TRUE(game.Tap(kDoubleButton));
    EXPECT_EQ(game.Prefs().GetInt(Constants::totalCoins), coins + 2 * score);
    EXPECT_FALSE(game.Shown(kDoubleButton));
    EXPECT_TRUE(game.Shown("UI/CompleteDialog"));
    EXPECT_EQ(AdmobCalls(game, "ShowRewarded"), 0);
    Next();

    // A failure's continue gives its five bullets without a video, and play goes on.
    ASSERT_TRUE(game.Tap(kPlayButton));
    ASSERT_TRUE(game.EmptyTheGun());
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown(kFailDialog); }, 5.0));
    ASSERT_TRUE(game.Tap("UI/FailDialog/Panel/Continue"));
    EXPECT_FALSE(game.Shown(kFailDialog));
    EXPECT_EQ(Constants::totalBulletsInLevel, 5);
    // The third finished play asks for an interstitial, which fails; the dialog works on.
    ASSERT_TRUE(game.PlayLevel().completed) << "second level, after the continue";
    EXPECT_EQ(game.Prefs().GetInt(Constants::gamePlayTimes), 0) << "the third play was counted";
    EXPECT_EQ(AdmobCalls(game, "ShowInterstitial"), 0);
    EXPECT_EQ(OrvanShows(game), orvanShows + 2) << "the third play's interstitial was asked for";
    ASSERT_TRUE(game.CloseReviewCard());
    Next();

    // The fifth completion fills the meter, but the bonus offer needs a video and is withheld;
    // next level still plays the bonus level the full meter calls for.
    for (int completion = 3; completion <= 5; ++completion) {
        Complete("completion " + std::to_string(completion));
        if (completion < 5) {
            Next();
        }
    }
    ASSERT_EQ(game.Prefs().GetFloat(Constants::bonusValue), 1.0f);
    EXPECT_FALSE(game.Shown(kBonusButton));
    EXPECT_FALSE(game.Shown(kDoubleButton));
    Next();
    ASSERT_TRUE(std::any_of(game.Levels().BonusLevels.begin(), game.Levels().BonusLevels.end(),
                            [&](const auto& bonus) { return bonus.Get() == game.ChosenLevel(); }));
    Complete("the bonus level");
    EXPECT_EQ(game.Prefs().GetFloat(Constants::bonusValue), 0.0f);
    EXPECT_EQ(AdmobCalls(game, "ShowRewarded") + AdmobCalls(game, "ShowInterstitial"), 0);
}

/// Watches a run of the app for each new game scene (a new play controller) and where the run is.
class GameSceneLoads final : public shatter::FrameDriver {
public:
    void OnSceneLoaded(engine::World& world) override {
        startScene = world.Scenes().ActiveSceneName();
    }
    void BeforeFrame(engine::World&) override {
        ++frame;
        const GameUiController* now = GameUiController::instance.Get();
        if (now && now != last_) {
            loads.push_back(frame);
        }
        last_ = now;
    }

    std::string startScene;
    int64_t frame = 0;
    std::vector<int64_t> loads;  ///< the frames the game scene was found loaded anew

private:
    const GameUiController* last_ = nullptr;
};

TEST(NoAdFillApp, TheHeadlessAppOpensOnItsSplashAndMovesToTheGameSceneOnce) {
    const std::filesystem::path dir = GameWorld::FreshDataDir();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "sim.json")
        << R"({"ads": {"admob": {"all": {"fill": 0}}, "orvan": {"all": {"fill": 0}}}})";
    shatter::AppOptions options;
    options.headless = true;
    options.assetsDir = SHATTER_ASSETS_DIR;
    options.dataDir = dir;
    options.simFile = dir / "sim.json";
    options.frames = 60 * 8;
    GameSceneLoads watch;
    engine::LogCapture quiet;
    Constants::ResetToProcessStart();
    EXPECT_EQ(shatter::RunGame(options, &watch), 0);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(watch.startScene, "Splash");
    ASSERT_EQ(watch.loads.size(), 1u) << "the game scene should load once per launch";
    EXPECT_NEAR(watch.loads.front(), 3 * 60, 3) << "after the splash's 3 s";
}

}  // namespace
}  // namespace game::test
