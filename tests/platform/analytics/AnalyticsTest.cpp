// The analytics stand-in: the dependency check continues on the main thread when its
// simulated latency has passed, invalid events are dropped whole with one line, and the
// collection switch and the data reset act on what reaches the log.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "platform/review/ServiceStandIns.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

struct AnalyticsFixture : ::testing::Test {
    Analytics& Install(AnalyticsSimConfig config = {}) {
        services = &ServiceStandIns::Install(
            world, {.analyticsLog = dir.File(AnalyticsLog::kFileName), .analytics = config});
        return services->Analytics();
    }
    std::vector<nlohmann::json> Events() { return test::ReadAnalyticsFile(services->Log().Path()); }

    engine::test::TempDir dir;
    engine::TypeRegistry types;
    engine::World world{types, {SHATTER_ASSETS_DIR}};
    engine::FixedClock clock{0.05};
    engine::FrameLoop loop{world, clock};
    ServiceStandIns* services = nullptr;
};

TEST_F(AnalyticsFixture, DependencyCheckContinuesOnTheMainThreadOnceItsLatencyHasPassed) {
    Analytics& analytics = Install({DependencyStatus::UnavailableUpdating, 0.12});
    std::optional<DependencyStatus> status;
    std::thread::id ranOn;
    int64_t ranInFrame = -1;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        status = s;
        ranOn = std::this_thread::get_id();
        ranInFrame = world.Time().FrameCount();
    });
    for (int i = 0; i < 5; ++i) {
        loop.RunFrame();
    }
    ASSERT_EQ(status, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // 0.12 s at 0.05 s a frame: the third frame is the first at or past the due time, and a
    // slow worker thread must not push it later.
    EXPECT_EQ(ranInFrame, 3);
}

TEST_F(AnalyticsFixture, AnInvalidEventIsDroppedWholeWithOneLine) {
    Analytics& analytics = Install();
    engine::LogCapture capture;
    analytics.LogEvent("level-start", "level", 1.0);
    analytics.LogEvent("post_score", "score", double(2.5f));
    const auto warnings = capture.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"level-start\""), std::string::npos) << warnings[0];
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "post_score");
    EXPECT_EQ(events[0]["params"]["score"].get<double>(), 2.5);
}

// The second network's level events used to go to the log unchecked, where a number that is
// not finite became null and names given twice (or empty) collapsed into one.
TEST_F(AnalyticsFixture, ASecondNetworkLevelEventWithBadDataIsDroppedWholeWithOneLine) {
    Install();
    OrvanAnalytics& orvan = services->OrvanAnalytics();
    const std::vector<std::vector<AnalyticsParameter>> bad = {
        {{"score", std::numeric_limits<double>::quiet_NaN()}},
        {{"level_index", int64_t{1}}, {"level_index", int64_t{2}}},
        {{"", int64_t{1}}, {"", int64_t{2}}},
        {{"name", std::string("\xdd'")}},
    };
    engine::LogCapture capture;
    for (const auto& data : bad) {
        orvan.LevelStart("level_start", data);
    }
    const AnalyticsParameter good[] = {{"level_index", int64_t{3}}};
    orvan.LevelComplete("level_complete", good);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning).size(), bad.size());
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["network"], "Orvan");
    EXPECT_EQ(events[0]["event"], "level_complete");
    EXPECT_EQ(events[0]["params"]["level_index"], 3);
}

TEST_F(AnalyticsFixture, CollectionSwitchAndResetShapeWhatIsLogged) {
    Analytics& analytics = Install();
    const std::string firstSession = analytics.SessionId();
    analytics.LogEvent("app_open");
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("level_start");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.ResetAnalyticsData();
    analytics.LogEvent("level_up");
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "app_open");
    EXPECT_EQ(events[0]["session"], firstSession);
    EXPECT_EQ(events[1]["event"], "level_up");
    EXPECT_NE(events[1]["session"], firstSession);
}

}  // namespace
}  // namespace platform
