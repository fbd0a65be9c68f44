// The analytics log file: one JSON object per line with exact value types, appended across
// runs, and a file that cannot be written costs one log line, never the game.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogCapture.h"
#include "platform/analytics/AnalyticsLog.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using engine::test::TempDir;
using platform::test::ReadAnalyticsFile;

// "2026-03-01T12:34:56.789Z": UTC, milliseconds.
bool IsUtcTimestamp(std::string_view text) {
    // A template for the check below: a '0' stands for a place where any digit will do, and every
    // other character must appear exactly as written. The ranges of month, day and hour are not
    // looked at, so this tests the format and not the calendar.
    constexpr std::string_view kShape = "0000-00-00T00:00:00.000Z";
    // Equal lengths come first because the loop indexes both strings with the same i. It also
    // turns away a fraction with more or fewer than three digits.
    if (text.size() != kShape.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // At i = 4 the template holds '-', so the text must hold '-' too; at i = 5 it holds '0',
        // so '0' to '9' all pass.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

TEST(AnalyticsLog, WritesOneObjectPerEventWithItsValueTypesKept) {
    TempDir dir;
    const auto path = dir.File(AnalyticsLog::kFileName);
    {
        // The inner scope destroys the log before the file is read back, so the checks see what a
        // finished run leaves behind.
        AnalyticsLog log(path);
        const std::vector<AnalyticsParameter> params{
            {"level", int64_t{9007199254740993}},  // not representable as a double
            {"score", double(123.45f)},
            {"percent", double(0.4f)},
            {"whole", 3.0},
            {"tiny", 5e-324},
            {"name", std::string("Bar \"1\"\n")},
        };
        EXPECT_TRUE(log.Write({.session = "s1", .event = "level_start", .params = params}));
        // No parameters are given here, which the check on events[1] relies on.
        EXPECT_TRUE(log.Write({.session = "s1", .event = "app_open"}));
        EXPECT_EQ(log.WrittenCount(), 2u);
    }
    const auto events = ReadAnalyticsFile(path);
    ASSERT_EQ(events.size(), 2u);
    const auto& e = events[0];
    EXPECT_TRUE(IsUtcTimestamp(e["time"].get<std::string>())) << e["time"];
    EXPECT_EQ(e["session"], "s1");
    EXPECT_EQ(e["event"], "level_start");
    // Asked with contains because e is const, and operator[] on a const json must not be given an
    // absent key.
    EXPECT_FALSE(e.contains("network"));
    const auto& p = e["params"];
    ASSERT_TRUE(p["level"].is_number_integer());
    // The number is 2^53 + 1. A trip through double would round it to 9007199254740992 and fail
    // here.
    EXPECT_EQ(p["level"].get<int64_t>(), 9007199254740993);
    // Doubles read back to the very bits that were written, and stay doubles when whole.
    for (const char* key : {"score", "percent", "whole", "tiny"}) {
        SCOPED_TRACE(key);
        // The type is checked apart from the value: 3.0 written as plain 3 would parse back as an
        // integer, though the number is equal.
        ASSERT_TRUE(p[key].is_number_float());
    }
    // The expected value is the float widened to double, about 123.44999695. Text shortened to
    // 123.45 would read back as a different double.
    EXPECT_EQ(std::bit_cast<uint64_t>(p["score"].get<double>()),
              std::bit_cast<uint64_t>(double(123.45f)));
    EXPECT_EQ(std::bit_cast<uint64_t>(p["percent"].get<double>()),
              std::bit_cast<uint64_t>(0.4000000059604645));
    // The smallest positive double; a writer or parser that flushes such values to zero fails
    // here.
    EXPECT_EQ(p["tiny"].get<double>(), 5e-324);
    EXPECT_EQ(p["name"], "Bar \"1\"\n");
    // An event without parameters still carries an empty object, so a reader finds "params" on
    // both lines.
    EXPECT_EQ(events[1]["params"], nlohmann::json::object());

    // The file's own text carries the exact double, as a reader in any language would see it.
    std::ifstream in(path);
    std::string first;
    // The first line is the level_start event, the one with the parameters.
    std::getline(in, first);
    EXPECT_NE(first.find("\"percent\":0.4000000059604645"), std::string::npos) << first;
    EXPECT_NE(first.find("\"whole\":3.0"), std::string::npos) << first;
    // Position 0 is the opening brace, so 1 means the key follows it directly.
    EXPECT_EQ(first.find("\"time\""), 1u) << "time comes first";
}

TEST(AnalyticsLog, AppendsToAnEarlierRunAndMendsALineCutShortByACrash) {
    TempDir dir;
    const auto path = dir.File(AnalyticsLog::kFileName);
    {
        AnalyticsLog log(path);
        log.Write({.session = "run1", .event = "a"});
    }
    { std::ofstream(path, std::ios::app) << R"({"time": "2026-01-01T00:00:00.000Z", "sess)"; }
    // Created after the first run and the cut-off write, so that the warning counted below comes
    // from the second log.
    engine::LogCapture capture;
    {
        AnalyticsLog log(path);
        EXPECT_TRUE(log.Write({.session = "run2", .event = "b"}));
    }
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning).size(), 1u);
    const auto events = ReadAnalyticsFile(path);
    // The whole line, the fragment and the new event. Had the new event been joined to the
    // fragment, there would be two entries, the second one broken, and run2 would be lost.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["session"], "run1");
    EXPECT_TRUE(events[1].contains("broken"));
    EXPECT_EQ(events[2]["session"], "run2");
}

TEST(AnalyticsLog, AnUnwritableFileLogsOneLineAndDropsTheEvents) {
    TempDir dir;
    // A regular file, used below as if it were a folder, so no directory can be made under it.
    std::ofstream(dir.File("plain-file")) << "x";
    // Opening a pipe for writing normally blocks until a reader comes. A log that opened it that
    // way would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    struct Target {
        const char* label;
        std::filesystem::path path;
    };
    // The targets fail at different points: /dev/full can be opened but refuses the data with "no
    // space left", while a directory cannot be opened for writing at all.
    const Target targets[] = {
        {"a full disk", "/dev/full"},
        {"a folder that cannot be made", dir.File("plain-file") / "analytics.jsonl"},
        {"a folder in the file's place", dir.Path()},
        {"a pipe nobody reads", dir.File("pipe")},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.label);
        // In place before the log is built, so the one line is counted whether opening or the
        // first write reports it.
        engine::LogCapture capture;
        AnalyticsLog log(target.path);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(log.Write({.session = "s", .event = "level_start"}));
        }
        EXPECT_FALSE(log.IsWritable());
        // Each refused event is counted although just one line is logged for all three.
        EXPECT_EQ(log.DroppedCount(), 3u);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(capture.Lines()[0].text.find(target.path.string()), std::string::npos);
    }
}

// The log in the game's own folder replaces a link planted in its place; a path the player
// names (such as /dev/stdout, itself a link) is followed.
TEST(AnalyticsLog, ItsOwnFileReplacesALinkAndAGivenPathIsFollowed) {
    TempDir dir;
    const auto victim = dir.File("victim");
    std::ofstream(victim) << "precious\n";
    const auto own = dir.File(AnalyticsLog::kFileName);
    std::filesystem::create_symlink(victim, own);
    {
        AnalyticsLog log(own, AnalyticsLog::Place::Own);
        EXPECT_TRUE(log.Write({.session = "s", .event = "a"}));
    }
    // is_symlink looks at the entry itself without following it, so this shows that a plain file
    // now stands where the link was.
    EXPECT_FALSE(std::filesystem::is_symlink(own));
    EXPECT_EQ(ReadAnalyticsFile(own).size(), 1u);
    std::ifstream in(victim);
    // The default-made second iterator marks the end of the stream, so the whole file is compared
    // and an added event would show up.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");

    const auto given = dir.File("given.jsonl");
    std::filesystem::create_symlink(victim, given);
    {
        AnalyticsLog log(given);
        EXPECT_TRUE(log.Write({.session = "s", .event = "b"}));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(given));
    // The two entries are "precious", which is not JSON and so comes back as "broken", and the
    // event just written.
    EXPECT_EQ(ReadAnalyticsFile(victim).size(), 2u) << "the given link's target got the event";
}

}  // namespace
}  // namespace platform
