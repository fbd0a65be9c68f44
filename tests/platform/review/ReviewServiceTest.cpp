// The store review stand-in: scripted error codes in call order, completions on the main
// thread that keep their client alive, and the card shown only after a successful launch,
// at most once per quota window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "platform/review/ServiceStandIns.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using Code = ReviewErrorCode;

// A content folder holding one empty scene, "Next", to load while the card is up.
std::filesystem::path AssetsWithAnEmptyScene(const engine::test::TempDir& dir) {
    // The folder must exist first, since an ofstream creates a file but not its parent
    // directories.
    std::filesystem::create_directories(dir.Path() / "scenes");
    std::ofstream(dir.Path() / "scenes" / "Next.json") << R"({"objects": []})";
    return dir.Path();
}

struct ReviewFixture : ::testing::Test {
    // The body runs after the members are built and before a test calls Install, so the UI types
    // are known by the time a card with its button is needed.
    ReviewFixture() { engine::RegisterUiComponents(types); }

    ReviewService& Install(ReviewSimConfig config = {}) {
        return ServiceStandIns::Install(
                   world, {.analyticsLog = assets.File("analytics.jsonl"), .review = config})
            .Review();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame();
        }
    }

    // The order of the members matters: world is built from assets and types, and loop from world
    // and clock. Destruction runs in reverse, so the temporary folder goes after the world that
    // reads from it.
    engine::test::TempDir assets;
    engine::TypeRegistry types;
    engine::World world{types, {AssetsWithAnEmptyScene(assets)}};
    // A tenth of a second per frame; the frame counts in the tests below are worked out from it.
    engine::FixedClock clock{0.1};
    engine::FrameLoop loop{world, clock};
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ReviewFixture, RequestsFollowTheScriptAndCompleteOnTheMainThreadAfterTheLatency) {
    // Two scripted codes for three requests: when the script has run out, the third request
    // succeeds.
    ReviewService& store =
        Install({.requestErrors = {Code::StoreNotFound, Code::NoError}, .latencySeconds = 0.25});
    std::vector<std::pair<Code, bool>> results;  // code, ticket valid
    for (int i = 0; i < 3; ++i) {
        // Each client is a temporary that the test drops at once, so the completions rely on the
        // pending operation to hold it.
        store.CreateClient()->RequestReviewFlow([&](Code code, ReviewInfo info) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            results.emplace_back(code, info.IsValid());
        });
    }
    Frames(2);  // 0.2 s: not yet
    EXPECT_TRUE(results.empty());
    // The third frame reaches 0.3 s, the first at or past the 0.25 s latency.
    Frames(1);
    const std::vector<std::pair<Code, bool>> expected{
        {Code::StoreNotFound, false}, {Code::NoError, true}, {Code::NoError, true}};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(store.ClientsCreated(), 3);
    EXPECT_EQ(store.Requests(), 3);
}

TEST_F(ReviewFixture, APendingOperationKeepsItsClientAliveUntilItsCompletionRan) {
    ReviewService& store = Install();
    std::weak_ptr<ReviewClient> watched;
    {
        auto client = store.CreateClient();
        // A weak pointer watches the client without keeping it alive itself.
        watched = client;
        client->RequestReviewFlow([](Code, ReviewInfo) {});
    }
    // The test's own pointer is gone, so the pending request is what still holds the client.
    EXPECT_FALSE(watched.expired());
    Frames(3);
    // Once the completion has run the hold is released; a client that stayed would be a leak.
    EXPECT_TRUE(watched.expired());
}

TEST_F(ReviewFixture, OnlyASuccessfulLaunchShowsTheCardAndAtMostOncePerQuotaWindow) {
    ReviewService& store = Install({.launchErrors = {Code::ErrorLaunchingFlow, Code::NoError},
                                    .quotaWindowSeconds = 10.0,
                                    .latencySeconds = 0.0});
    std::vector<Code> launched;
    auto launch = [&](ReviewInfo info) {
        store.CreateClient()->LaunchReviewFlow(info, [&](Code code) { launched.push_back(code); });
    };
    launch(ReviewInfo{7});  // scripted launch error
    // An invalid ticket gives the same error code as the scripted failure, and no card.
    launch(ReviewInfo{});   // no ticket
    EXPECT_FALSE(store.Card().IsShowing());
    launch(ReviewInfo{8});
    // The card is up as soon as the launch is called, before any frame has run.
    EXPECT_TRUE(store.Card().IsShowing());
    store.Card().Close();
    launch(ReviewInfo{9});  // inside the window: succeeds, shows nothing
    EXPECT_FALSE(store.Card().IsShowing());
    // With zero latency one frame is enough to deliver all four results.
    Frames(1);
    const std::vector<Code> expected{Code::ErrorLaunchingFlow, Code::ErrorLaunchingFlow,
                                     Code::NoError, Code::NoError};
    EXPECT_EQ(launched, expected);
    // The fourth launch reported NoError like the third, so the code alone does not tell whether a
    // card appeared; the counter does.
    EXPECT_EQ(store.CardsShown(), 1);

    // Together with the single frame above this is 101 frames, or 10.1 s since the card was shown,
    // just past the 10 s window.
    Frames(100);  // 10 s later
    launch(ReviewInfo{10});
    EXPECT_TRUE(store.Card().IsShowing());
    EXPECT_EQ(store.CardsShown(), 2);
}

TEST_F(ReviewFixture, TheCardClosesWithItsButtonAndOutlivesSceneLoads) {
    ReviewService& store = Install({.showCard = true});
    // The completion callback is optional; the card does not depend on it.
    store.CreateClient()->LaunchReviewFlow(ReviewInfo{1});
    ASSERT_TRUE(store.Card().IsShowing());
    Frames(1);
    world.Scenes().LoadScene("Next");
    // Gives the scene load a frame to take effect before the card is looked at again.
    Frames(1);
    ASSERT_TRUE(store.Card().IsShowing());
    // Looked up after the scene load, so the click also proves that the button survived it and
    // still works.
    engine::Button* close = store.Card().Root()->GetComponentInChildren<engine::Button>();
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_FALSE(store.Card().IsShowing());
}

TEST_F(ReviewFixture, ACardSwitchedOffInTheSimulationNeverShows) {
    ReviewService& store = Install({.showCard = false});
    store.CreateClient()->LaunchReviewFlow(ReviewInfo{1});
    EXPECT_FALSE(store.Card().IsShowing());
    // With the card switched off, its objects are not even built.
    EXPECT_EQ(store.Card().Root(), nullptr);
}

}  // namespace
}  // namespace platform
