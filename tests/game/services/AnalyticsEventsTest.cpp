// The level flow's analytics as they reach the analytics log: the events, their level
// numbers and types, the dependency check's lines, and a check that comes back after a
// reload destroyed its manager.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameUiController.h"
#include "game/services/FireBaseManager.h"
#include "platform/review/ServiceStandIns.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// Runs the real "Game" scene against simulated services and reads back the log file they write.
// Load must come first in each test, because it sets the services and controller pointers that the
// other helpers use.
class AnalyticsEventsTest : public ::testing::Test {
protected:
    void Load(platform::AnalyticsSimConfig sim = {}) {
        // The services go in before the scene loads, since the scene's start already sends a
        // level_start that has to reach this log.
        services = &platform::ServiceStandIns::Install(
            game.World(), platform::ServiceStandInsDesc{
                              .analyticsLog = game.DataDir() / platform::AnalyticsLog::kFileName,
                              .analytics = sim});
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
        controller = GameUiController::instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    /// (event, level parameter) of every line of the log, in order.
    std::vector<std::pair<std::string, int64_t>> LevelEvents() {
        // The file is read from its beginning on each call, so an expectation lists the whole
        // history so far and also catches an event sent twice.
        std::vector<std::pair<std::string, int64_t>> out;
        for (const auto& e : platform::test::ReadAnalyticsFile(services->Log().Path())) {
            // Checks the stored JSON type as well, because get<int64_t> would silently convert a
            // level written as 1.0.
            EXPECT_TRUE(e["params"]["level"].is_number_integer()) << e.dump();
            out.emplace_back(e["event"], e["params"]["level"].get<int64_t>());
        }
        return out;
    }
    void AwaitReload() {
        // The old controller is destroyed by the reload, so this pointer serves only for comparing
        // addresses and must not be followed.
        const GameUiController* old = controller;
        // The limit of 180 frames keeps a reload that never comes from hanging the test; the
        // assertion below then fails instead.
        for (int i = 0; i < 180 && GameUiController::instance.Get() == old; ++i) {
            game.Frames(1);
        }
        // One more frame lets the new scene's objects start, so that their level_start is in the
        // log before the caller reads it.
        game.Frames(1);
        controller = GameUiController::instance.Get();
        ASSERT_NE(controller, old) << "the scene was not reloaded";
    }

    GameWorld game;
    platform::ServiceStandIns* services = nullptr;
    GameUiController* controller = nullptr;
};

using Events = std::vector<std::pair<std::string, int64_t>>;

TEST_F(AnalyticsEventsTest, AFreshInstallStartsLevelOneAndACompletionReportsTheAdvancedLevel) {
    engine::LogCapture log;
    Load();
    EXPECT_EQ(LevelEvents(), (Events{{"level_start", 1}}));
    // Gives the dependency check time to come back; the manager counts as initialized only after
    // that.
    game.Seconds(0.2);
    FireBaseManager* manager = FireBaseManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->DependencyStatus(), platform::DependencyStatus::Available);
    EXPECT_TRUE(manager->FirebaseInitialized());
    EXPECT_EQ(log.Count("Enabling data collection."), 1);
    EXPECT_EQ(log.Count("Set user properties."), 1);

    controller->LevelComplete();
    game.Seconds(2.1);
    ASSERT_EQ(game.Prefs().GetInt("CurrentLevel"), 1);
    // A start reports the stored level plus one, while a completion reports the stored level after
    // it has advanced. With CurrentLevel going from 0 to 1, both events say 1, and the next start
    // says 2.
    EXPECT_EQ(LevelEvents(), (Events{{"level_start", 1}, {"level_up", 1}}));
    controller->LoadNextLevel();
    AwaitReload();
    EXPECT_EQ(LevelEvents(), (Events{{"level_start", 1}, {"level_up", 1}, {"level_start", 2}}));
    // The starts write this line too: two level_start events and one level_up make three.
    EXPECT_EQ(log.Count("Logging a level up event."), 3);
}

// Nothing advances on a failure, so level_end carries the same 1 as the level_start before it.
TEST_F(AnalyticsEventsTest, AFailureReportsTheLevelItsStartReported) {
    Load();
    controller->LevelFailed();
    game.Seconds(2.1);
    EXPECT_EQ(LevelEvents(), (Events{{"level_start", 1}, {"level_end", 1}}));
}

TEST_F(AnalyticsEventsTest, AnUnavailableSdkIsOneErrorLineAndEventsStillGoOut) {
    engine::LogCapture log;
    Load({.dependencyStatus = platform::DependencyStatus::UnavailableMissing});
    game.Seconds(0.5);
    std::vector<std::string> analyticsErrors;
    // Only lines that mention Firebase are compared, so an unrelated error from the scene load
    // does not break the exact match.
    for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
        if (line.find("Firebase") != std::string::npos) {
            analyticsErrors.push_back(line);
        }
    }
    EXPECT_EQ(analyticsErrors,
              (std::vector<std::string>{
                  "Could not resolve all Firebase dependencies: UnavailableMissing"}));
    EXPECT_FALSE(FireBaseManager::Instance()->FirebaseInitialized());
    EXPECT_EQ(log.Count("Enabling data collection."), 0);
    controller->LevelComplete();
    game.Seconds(2.1);
    EXPECT_EQ(LevelEvents(), (Events{{"level_start", 1}, {"level_up", 1}}));
}

TEST_F(AnalyticsEventsTest, ACheckThatReturnsAfterARetryDestroyedItsManagerIsDropped) {
    engine::LogCapture log;
    // Half a second of latency keeps the first manager's check pending while Retry reloads the
    // scene.
    Load({.latencySeconds = 0.5});
    FireBaseManager* first = FireBaseManager::Instance();
    controller->Retry();
    AwaitReload();
    FireBaseManager* second = FireBaseManager::Instance();
    ASSERT_NE(second, first);
    game.Seconds(1.0);  // both checks have come back
    // Two checks were started but only the living manager's answer is acted on. A count of 2 would
    // mean that the answer for the destroyed manager still ran.
    EXPECT_EQ(log.Count("Enabling data collection."), 1);
    EXPECT_TRUE(second->FirebaseInitialized());
}

TEST_F(AnalyticsEventsTest, TheUnwiredOperationsSendTheirEventsWithExactTypes) {
    Load();
    FireBaseManager* manager = FireBaseManager::Instance();
    manager->AnalyticsProgress();
    manager->AnalyticsScore(123.45f);
    manager->AnalyticsSessionStart();
    const auto events = platform::test::ReadAnalyticsFile(services->Log().Path());
    // Index 0 is the level_start sent during Load, so the three calls above land at 1 to 3.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1]["event"], "progress");
    // This is 0.4f widened to double. The exact comparison fails if the value is rounded to 0.4 on
    // its way to the file.
    EXPECT_EQ(events[1]["params"]["percent"].get<double>(), 0.4000000059604645);
    EXPECT_EQ(events[2]["event"], "post_score");
    EXPECT_EQ(events[2]["params"]["score"].get<double>(), static_cast<double>(123.45f));
    EXPECT_EQ(events[3]["event"], "app_open");
    EXPECT_EQ(events[3]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsEventsTest, TheSecondNetworksLevelEventsShareTheLogUnderItsName) {
    Load();
    AdsManager* ads = AdsManager::Registered();
    ASSERT_NE(ads, nullptr);
    ads->OrvanAnalytics_levelStart(3);
    ads->OrvanAnalytics_levelComplete(3);
    const auto events = platform::test::ReadAnalyticsFile(services->Log().Path());
    ASSERT_EQ(events.size(), 3u);
    // Only the second network's lines carry a "network" field, which is how the two are told apart
    // in the shared file.
    EXPECT_FALSE(events[0].contains("network"));
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(events[i]["network"], "Orvan");
        EXPECT_TRUE(events[i]["params"]["level_index"].is_number_integer());
        EXPECT_EQ(events[i]["params"]["level_index"], 3);
    }
    EXPECT_EQ(events[1]["event"], "level_start");
    // In these lines "level_name" repeats the event's name, while the level number is in
    // "level_index".
    EXPECT_EQ(events[1]["level_name"], "level_start");
    EXPECT_EQ(events[2]["event"], "level_complete");
    EXPECT_EQ(events[2]["level_name"], "level_complete");
}

}  // namespace
}  // namespace game::test
