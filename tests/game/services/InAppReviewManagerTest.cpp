// The review manager: its on-demand accessor and single instance, and what InAppReview asks
// of the store (nothing while switched off, no launch after an error, one request per call),
// down to the card the store shows after a third finished play that is a completion.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/LogCapture.h"
#include "game/level/GameUiController.h"
#include "game/services/InAppReviewManager.h"
#include "platform/review/ServiceStandIns.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using Code = platform::ReviewErrorCode;

// Tests of InAppReviewManager against a simulated store that counts clients, requests, launches
// and cards shown. A test that cares about these counts calls Store before it triggers a review,
// so that the requests reach the simulated service.
class InAppReviewManagerTest : public ::testing::Test {
protected:
    platform::ReviewService& Store(platform::ReviewSimConfig sim = {}) {
        services = &platform::ServiceStandIns::Install(
            game.World(), platform::ServiceStandInsDesc{
                              .analyticsLog = game.DataDir() / platform::AnalyticsLog::kFileName,
                              .review = std::move(sim)});
        return services->Review();
    }

    GameWorld game;
    platform::ServiceStandIns* services = nullptr;
};

TEST_F(InAppReviewManagerTest, TheAccessorMakesOnePersistentManagerFromItsTemplate) {
    engine::LogCapture log;
    InAppReviewManager* first = InAppReviewManager::Instance(game.World());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnable) << "the shipped template switches the prompt on";
    // Asserting the template's value matters for the other tests, which rely on the prompt being
    // on without setting it.
    EXPECT_TRUE(first->Owner().IsPersistent());
    EXPECT_EQ(InAppReviewManager::Instance(game.World()), first);
    EXPECT_EQ(log.Count("instance created********"), 1);

    // A second manager (a later scene's, say) removes its own object; the first stays.
    engine::GameObject* copy = game.World().Instantiate("InAppReviewManager", engine::Vec3(0.0f),
                                                        glm::identity<engine::Quat>());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    // Gives the copy time to start and remove itself. The first manager also has to survive the
    // scene load, which it does by being persistent.
    game.Frames(2);
    EXPECT_EQ(InAppReviewManager::Instance(game.World()), first);
    std::vector<InAppReviewManager*> managers;
    for (engine::GameObject* root : game.World().Roots()) {
        root->GetComponentsInChildren(managers, true);
    }
    EXPECT_EQ(managers, std::vector<InAppReviewManager*>{first});
    EXPECT_EQ(log.Count("instance created********"), 1);
}

TEST_F(InAppReviewManagerTest, SwitchedOffItAsksTheStoreNothing) {
    platform::ReviewService& store = Store();
    InAppReviewManager* manager = InAppReviewManager::Instance(game.World());
    manager->isEnable = false;
    manager->InAppReview();
    game.Frames(30);
    // Switched off means stopping before a client is even created, not merely skipping the launch.
    EXPECT_EQ(store.ClientsCreated(), 0);
    EXPECT_EQ(store.Requests(), 0);
}

TEST_F(InAppReviewManagerTest, AFailedRequestLaunchesNothingAndEveryCallIsItsOwnRequest) {
    // The errors are used up one per request. The first request fails and the second succeeds, and
    // the third, past the end of the list, succeeds as well.
    platform::ReviewService& store = Store({.requestErrors = {Code::StoreNotFound, Code::NoError}});
    engine::LogCapture log;
    InAppReviewManager* manager = InAppReviewManager::Instance(game.World());
    // Creating the manager logs a line of its own, which would otherwise break the check for
    // silence below.
    log.Clear();
    manager->InAppReview();
    game.Frames(30);
    EXPECT_EQ(store.Requests(), 1);
    EXPECT_EQ(store.Launches(), 0);
    EXPECT_TRUE(log.Lines().empty()) << "review failures are silent";

    // Two calls with no frame in between are not merged. Together with the failed one they make
    // three clients and three requests, of which two reach a launch.
    manager->InAppReview();
    manager->InAppReview();
    game.Frames(30);
    EXPECT_EQ(store.ClientsCreated(), 3);
    EXPECT_EQ(store.Requests(), 3);
    EXPECT_EQ(store.Launches(), 2);
    EXPECT_EQ(store.CardsShown(), 1) << "the store's quota allows one card";
}

TEST_F(InAppReviewManagerTest, TheThirdFinishedPlayThatCompletesShowsTheStoresCard) {
    platform::ReviewService& store = Store();
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    // The count of finished plays includes failures, and a review needs both a multiple of three
    // and a completion. Play 3 is due but failed, plays 1 and 2 completed but were not due, and
    // play 6 is the first to meet both conditions.
    const bool completes[] = {true, true, false, false, false, true};
    for (size_t i = 0; i < std::size(completes); ++i) {
        SCOPED_TRACE(i + 1);
        // Fetched again for each play, because Retry at the end of the previous round replaced the
        // scene and its controller.
        GameUiController* controller = GameUiController::instance.Get();
        ASSERT_NE(controller, nullptr);
        completes[i] ? controller->LevelComplete() : controller->LevelFailed();
        game.Seconds(2.5);
        const bool reviewed = i + 1 == 6;
        EXPECT_EQ(store.Requests(), reviewed ? 1 : 0);
        EXPECT_EQ(store.Card().IsShowing(), reviewed);
        controller->Retry();
        // Waits for the reload with a limit, using the old controller only as an address to
        // compare with.
        for (int f = 0; f < 180 && GameUiController::instance.Get() == controller; ++f) {
            game.Frames(1);
        }
        game.Frames(1);
    }
}

}  // namespace
}  // namespace game::test
