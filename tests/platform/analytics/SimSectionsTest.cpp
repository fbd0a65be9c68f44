// The "analytics" and "review" sections of the simulation file: what they set, and a bad or
// unknown field costs one line naming the file, the section and the field.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "platform/analytics/AnalyticsSimConfig.h"
#include "platform/review/ReviewSimConfig.h"

namespace platform {
namespace {

TEST(SimSections, SetWhatTheyNameAndKeepDefaultsForTheRest) {
    const auto analyticsSection =
        nlohmann::json::parse(R"({"dependencyStatus": "UnavailableMissing"})");
    // The section is passed by pointer so that it can be absent; the last check of this test
    // passes null.
    const auto analytics = AnalyticsSimConfig::FromJson(&analyticsSection, "sim.json");
    EXPECT_EQ(analytics.dependencyStatus, DependencyStatus::UnavailableMissing);
    // Compared with a default-built config and not with a literal, so that a new default needs no
    // change here.
    EXPECT_EQ(analytics.latencySeconds, AnalyticsSimConfig{}.latencySeconds);

    // Zero is a valid quota window, and NoError is a valid entry in an error list: it scripts a
    // call that succeeds.
    const auto reviewSection = nlohmann::json::parse(
        R"({"requestErrors": ["StoreNotFound", "NoError"], "showCard": false,
            "quotaWindowSeconds": 0, "latencySeconds": 1.5})");
    const auto review = ReviewSimConfig::FromJson(&reviewSection, "sim.json");
    const std::vector<ReviewErrorCode> requestErrors{ReviewErrorCode::StoreNotFound,
                                                     ReviewErrorCode::NoError};
    EXPECT_EQ(review.requestErrors, requestErrors);
    EXPECT_TRUE(review.launchErrors.empty());
    EXPECT_FALSE(review.showCard);
    EXPECT_EQ(review.quotaWindowSeconds, 0.0);
    EXPECT_EQ(review.latencySeconds, 1.5);

    // A null section means the file has none, and the defaults stand.
    const auto absent = ReviewSimConfig::FromJson(nullptr, "(none)");
    EXPECT_TRUE(absent.showCard);
}

TEST(SimSections, ABadOrUnknownFieldIsOneLineNamingItAndKeepsTheDefault) {
    struct Case {
        const char* section;
        const char* field;
    };
    // An unknown name, a wrong JSON type, a value out of range, and a key that does not exist. For
    // the last one the quoted key is looked for, without the section prefix.
    const Case cases[] = {
        {R"({"dependencyStatus": "Fine"})", "analytics.dependencyStatus"},
        {R"({"dependencyStatus": 3})", "analytics.dependencyStatus"},
        {R"({"latencySeconds": -1})", "analytics.latencySeconds"},
        {R"({"latencySecs": 1})", "\"latencySecs\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // A new capture for each case, so that the count of one line is not mixed with earlier
        // cases.
        engine::LogCapture capture;
        const auto section = nlohmann::json::parse(c.section);
        const auto config = AnalyticsSimConfig::FromJson(&section, "sim.json");
        // Both fields are checked in each case: the bad one must fall back to its default and the
        // other must not be disturbed.
        EXPECT_EQ(config.dependencyStatus, DependencyStatus::Available);
        EXPECT_EQ(config.latencySeconds, AnalyticsSimConfig{}.latencySeconds);
        const auto errors = capture.Texts(engine::LogLevel::Error);
        // An assertion that stops the test, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("sim.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    }

    engine::LogCapture capture;
    // Two bad fields in one section: each gets its own line, and the first does not stop the
    // second from being looked at. "NoError" is valid by itself but is dropped together with
    // "Oops".
    const auto section =
        nlohmann::json::parse(R"({"requestErrors": ["NoError", "Oops"], "showCard": "yes"})");
    const auto review = ReviewSimConfig::FromJson(&section, "sim.json");
    EXPECT_TRUE(review.requestErrors.empty()) << "a bad list is refused whole";
    EXPECT_TRUE(review.showCard);
    EXPECT_EQ(capture.Count("review.requestErrors"), 1);
    EXPECT_EQ(capture.Count("review.showCard"), 1);
}

}  // namespace
}  // namespace platform
