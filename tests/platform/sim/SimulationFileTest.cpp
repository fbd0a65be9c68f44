// The simulation file: its sections and profiles read as written, and every mistake in it
// is one line naming the file and the field, with the default kept.

#include "platform/sim/SimulationFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/LogCapture.h"
#include "platform/sim/AdSimSettings.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Each test gets its own directory, so a file written by one is not seen by another.
class SimulationFileTest : public ::testing::Test {
protected:
    SimulationFile Write(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, which flushes the
        // text before Load reads it. A named stream would still be open at that point. Each call
        // replaces the previous sim.json.
        std::ofstream(dir.File("sim.json")) << text;
        return SimulationFile::Load(dir.File("sim.json"));
    }
    engine::test::TempDir dir;
};

// Values come in three layers: the built-in default, then the network's "all", then the profile's
// own fields. Each field is settled by itself, so a profile may override one and inherit the next.
TEST_F(SimulationFileTest, ProfilesInheritTheNetworksAllProfile) {
    // Capturing starts before the file is written, so errors from both Load and FromFile are
    // counted.
    LogCapture log;
    const SimulationFile file = Write(R"({
        "ads": {
            "seed": 42,
            "admob": {"initLatencyMs": 5, "all": {"fill": 0.5, "latencyMs": 800},
                      "rewarded": {"fill": 0, "failLoads": [2, 3], "rewardAmount": 0.5,
                                   "rewardType": "gems"}},
            "orvan": {"initFails": true, "all": {"showMs": 100},
                      "placements": {"rewardedVideo": {"completion": "skipped"}}}
        },
        "analytics": {"anything": "is the analytics reader's"}
    })");
    const AdSimSettings s = AdSimSettings::FromFile(file);
    // The streamed front() is evaluated only when the check fails, that is, when the list has at
    // least one entry.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    EXPECT_TRUE(file.IsLoaded());
    // A section that is present can be fetched whatever it holds, and one left out comes back as
    // null.
    ASSERT_NE(file.Section("analytics"), nullptr);
    EXPECT_EQ(file.Section("review"), nullptr);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.admob.initLatencyMs, 5);
    EXPECT_FLOAT_EQ(s.admob.interstitial.fill, 0.5f);
    EXPECT_EQ(s.admob.interstitial.latencyMs, 800);
    // An explicit 0 counts as set and overrides the 0.5 from "all".
    EXPECT_FLOAT_EQ(s.admob.rewarded.fill, 0.0f);
    EXPECT_EQ(s.admob.rewarded.latencyMs, 800) << "left out: from \"all\"";
    // The list holds attempt numbers, not a count: with [2, 3] the second load fails and the first
    // does not.
    EXPECT_TRUE(s.admob.rewarded.FailsLoad(2));
    EXPECT_FALSE(s.admob.rewarded.FailsLoad(1));
    EXPECT_DOUBLE_EQ(s.admob.rewarded.rewardAmount, 0.5);
    EXPECT_EQ(s.admob.rewarded.rewardType, "gems");
    EXPECT_TRUE(s.orvan.initFails);
    EXPECT_EQ(s.orvan.Placement("rewardedVideo").completion, "skipped");
    EXPECT_EQ(s.orvan.Placement("rewardedVideo").showMs, 100);
    EXPECT_EQ(s.orvan.Placement("video").showMs, 100) << "an unlisted placement takes \"all\"";
    // "all" sets only showMs here, so completion falls through to the built-in default.
    EXPECT_EQ(s.orvan.Placement("video").completion, "completed");
}

TEST_F(SimulationFileTest, WithoutAFileEveryLoadFillsAfter300Ms) {
    const AdSimSettings s = AdSimSettings::FromFile(SimulationFile());
    // Taking the address of Placement's result relies on it returning a reference to a profile
    // that outlasts the loop.
    for (const AdProfile* p : {&s.admob.banner, &s.admob.interstitial, &s.admob.rewarded,
                               &s.admob.appOpen, &s.orvan.banner, &s.orvan.Placement("video")}) {
        EXPECT_FLOAT_EQ(p->fill, 1.0f);
        EXPECT_EQ(p->latencyMs, 300);
    }
}

TEST_F(SimulationFileTest, EachMistakeIsOneLineNamingFileAndFieldAndTheRestStillReads) {
    struct Case {
        const char* text;
        const char* expected;  // a fragment of the one error line, after the file's path
    };
    // Every case holds one mistake beside a seed of 9. The default seed is 1, so reading 9 back
    // proves that the mistake did not stop the rest from being read.
    const Case cases[] = {
        {R"({"ads": {"admob": {"interstitial": {"fill": 2}}, "seed": 9}})",
         R"(: ads: field "admob.interstitial.fill": expected a number from 0 to 1, got 2)"},
        {R"({"ads": {"admob": {"all": {"latencyMs": -5}}, "seed": 9}})",
         R"(field "admob.all.latencyMs")"},
        {R"({"ads": {"orvan": {"banner": {"failLoads": ["x"]}}, "seed": 9}})",
         R"(field "orvan.banner.failLoads": expected attempt numbers)"},
        {R"({"ads": {"orvan": {"placements": {"video": {"completion": "maybe"}}}, "seed": 9}})",
         R"(field "orvan.placements.video.completion")"},
        {R"({"ads": {"orvan": {"placements": {"video": 3}}, "seed": 9}})",
         R"(field "orvan.placements.video": expected an object)"},
        {R"({"ads": {"admob": {"rewarded": {"fil": 0}}, "seed": 9}})",
         R"(field "admob.rewarded.fil": unknown field)"},
        {R"({"ads": {"admob": {"rewarded": {"rewardAmount": "lots"}}, "seed": 9}})",
         R"(field "admob.rewarded.rewardAmount": expected a finite number)"},
        {R"({"ads": {"admob": [], "seed": 9}})", R"(field "admob": expected an object)"},
        {R"({"adz": {}, "ads": {"seed": 9}})", R"(: unknown section "adz")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps the count of one error from including earlier cases.
        LogCapture log;
        // The loaded file is a temporary, gone after this statement, so the settings must hold
        // their own copies of what they need.
        const AdSimSettings s = AdSimSettings::FromFile(Write(c.text));
        const auto errors = log.Texts(LogLevel::Error);
        // An ASSERT, because the lines below index errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("sim.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_EQ(s.seed, 9u) << "the rest of the file is read";
        // Matters for the first case: the rejected fill of 2 leaves the default of 1 in place. The
        // next check does the same for the completion "maybe".
        EXPECT_FLOAT_EQ(s.admob.interstitial.fill, 1.0f);
        EXPECT_EQ(s.orvan.Placement("video").completion, "completed");
    }
}

TEST_F(SimulationFileTest, AnUnreadableFileGivesTheDefaults) {
    // In order: a truncated object, two valid JSON values that are not objects, and a number too
    // large for a double, which peaks near 1.8e308. The last one rejects the whole file, not just
    // the seed field.
    const char* texts[] = {"{\"ads\": ", "[1, 2]", "\"ads\"", "{\"ads\": {\"seed\": 1e999}}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LogCapture log;
        const SimulationFile file = Write(text);
        EXPECT_FALSE(file.IsLoaded());
        // Counted before FromFile runs, so the single error is the one from loading.
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_EQ(AdSimSettings::FromFile(file).seed, 1u);
    }
    LogCapture log;
    // Naming a file that does not exist is reported as an error, with its name in the message.
    EXPECT_FALSE(SimulationFile::Load(dir.File("missing.json")).IsLoaded());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("missing.json"), std::string::npos);
}

}  // namespace
}  // namespace platform
