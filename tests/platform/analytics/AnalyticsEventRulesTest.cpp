// The checks every analytics event passes before it is sent: a table of names and parameter
// lists that must be refused, each with the rule it breaks, and the borderline ones that pass.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEventRules.h"

namespace platform {
namespace {

// Feeds event names and parameter lists to a checker that returns nothing for an acceptable event
// and otherwise a text naming the broken rule. A table sets borderline events that pass beside
// ones just over a limit, with two small helpers building the bulky inputs. A separate test looks
// at the report itself, which must stay short and on one line even for a huge name.
std::vector<AnalyticsParameter> ManyParameters(size_t count) {
    std::vector<AnalyticsParameter> list;
    for (size_t i = 0; i < count; ++i) {
        // Numbered names keep the parameters distinct, so a list of 26 breaks the count rule and
        // not the one against repeats.
        list.push_back({"p" + std::to_string(i), int64_t{1}});
    }
    return list;
}

// Repeats whole strings, which a multi-byte character needs: 50 copies of a two-byte letter give
// 100 bytes but 50 characters.
std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

struct Case {
    const char* label;
    std::string event;
    std::vector<AnalyticsParameter> parameters;
    const char* brokenRule;  // a fragment of the reported rule; null: the event passes
};

TEST(AnalyticsEventRules, RefusesWhatTheSdkRefusesAndNamesTheRule) {
    // Exactly at the limit, so one added character makes 41 and must be refused, for event and
    // parameter names alike.
    const std::string name40(40, 'a');
    const Case cases[] = {
        {"plain", "level_start", {{"level", int64_t{1}}}, nullptr},
        {"40-character names", name40, {{name40, 1.5}}, nullptr},
        {"25 parameters", "e", ManyParameters(25), nullptr},
        {"100 characters in 150 bytes",
         "e",
         {{"t", std::string(50, 'x') + Repeat("\xc3\xa9", 50)}},
         nullptr},
        {"empty name", "", {}, "is empty"},
        {"41 characters", name40 + "a", {}, "longer than 40"},
        {"leading digit", "1st_level", {}, "does not start with a letter"},
        {"leading underscore", "_level", {}, "does not start with a letter"},
        {"space", "level start", {}, "other than letters"},
        {"hyphen", "level-start", {}, "other than letters"},
        {"non-ASCII letter", "niveau\xc3\xa9", {}, "other than letters"},
        {"reserved firebase_", "firebase_level", {}, "reserved prefix \"firebase_\""},
        {"reserved google_", "google_x", {}, "reserved prefix \"google_\""},
        {"reserved ga_", "ga_session", {}, "reserved prefix \"ga_\""},
        {"26 parameters", "e", ManyParameters(26), "26 parameters, more than 25"},
        {"long parameter name", "e", {{name40 + "b", int64_t{1}}}, "parameter name"},
        {"bad parameter name", "e", {{"9lives", int64_t{1}}}, "parameter name \"9lives\""},
        {"reserved parameter name", "e", {{"ga_x", int64_t{1}}}, "reserved prefix"},
        {"repeated parameter", "e", {{"level", int64_t{1}}, {"level", int64_t{2}}}, "given twice"},
        {"101-character text", "e", {{"t", std::string(101, 'x')}}, "longer than 100"},
        {"cut-short UTF-8", "e", {{"t", std::string("ab\xc3")}}, "not valid UTF-8"},
        {"overlong UTF-8", "e", {{"t", std::string("\xc0\xaf")}}, "not valid UTF-8"},
        {"not a number", "e", {{"score", std::nan("")}}, "not a finite number"},
        {"infinite", "e", {{"score", HUGE_VAL}}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto broken = AnalyticsEventRules::Check(c.event, c.parameters);
        if (c.brokenRule == nullptr) {
            // The text is dereferenced only when the check fails, which is when there is one.
            EXPECT_FALSE(broken.has_value()) << *broken;
        } else {
            // Stops the test here if nothing was reported, because the next line reads the text.
            ASSERT_TRUE(broken.has_value());
            // Matches a fragment, so the wording around it may change freely.
            EXPECT_NE(broken->find(c.brokenRule), std::string::npos) << *broken;
        }
    }
}

TEST(AnalyticsEventRules, AHostileNameStaysOnOneShortLine) {
    // 10,002 characters with a line break: it breaks the length and the character rules at once,
    // and the checks below hold whichever is reported.
    const std::string hostile = "x\n" + std::string(10000, 'y');
    const auto broken = AnalyticsEventRules::Check(hostile, {});
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->find('\n'), std::string::npos);
    // Far below the name's length, so the report cannot quote it in full.
    EXPECT_LT(broken->size(), 200u);
}

}  // namespace
}  // namespace platform
