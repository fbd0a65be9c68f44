// A bot play recorded with --record and checked with shatter --replay: the replay ends as the
// play did, a windowed play's consent answer is kept, a changed input is caught, and a damaged
// recording is refused by file and field.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunBinary.h"

#include <nlohmann/json.hpp>

namespace {

using shatter::test::ProcessResult;
using shatter::test::RunBinary;

// Plays one level with the bot before the first test and keeps the recording as a shared baseline
// that no test overwrites. A test that needs an altered play parses the baseline into its own JSON
// value, edits that and writes it under another name in the same directory. Each file then goes to
// a separate shatter process, which is judged by its exit code and its output. The consent test
// makes its own recordings instead.
class ReplayTest : public ::testing::Test {
protected:
    // Runs once for the suite and asserts nothing. If the bot fails, its output stays in recordRun
    // for the first test to print.
    static void SetUpTestSuite() {
        dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("shatter-replay-test-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*dir);
        // Recording() dereferences dir, so the path must be set and the directory made before the
        // bot starts.
        recordRun =
            new ProcessResult(RunBinary("shatter-bot", "--level 0 --record " + Recording()));
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*dir);
        delete dir;
        delete recordRun;
    }
    static std::string Recording() { return (*dir / "play.json").string(); }
    static nlohmann::json ReadRecording() {
        // Throws when the recording is absent or malformed, which ends the calling test as failed.
        return nlohmann::json::parse(std::ifstream(Recording()));
    }
    static std::string Write(const std::string& name, const std::string& text) {
        const auto path = *dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a child process opens the path.
        std::ofstream(path) << text;
        return path.string();
    }

    static inline std::filesystem::path* dir = nullptr;
    static inline ProcessResult* recordRun = nullptr;
};

TEST_F(ReplayTest, ABotPlayReplaysToTheSameEndState) {
    ASSERT_TRUE(std::filesystem::exists(Recording())) << recordRun->output;
    const nlohmann::json play = ReadRecording();
    EXPECT_GT(play["actions"].size(), 3u) << "the play button, swipes and shots";
    // At least one shot must count here, or removing the shots in a later test would change
    // nothing.
    EXPECT_GT(play["end"]["counters"]["totalBulletUsedInLevel"].get<int>(), 0);
    EXPECT_EQ(play["end"]["keys"]["gamePlayTimes"]["value"], 1) << "the level ended";

    const ProcessResult replay = RunBinary("shatter", "--replay " + Recording());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("the replay ended as recorded"), std::string::npos)
        << replay.output;
}

TEST_F(ReplayTest, AWindowedPlaysConsentAnswerReplaysWithIt) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Pairs each answer given on the command line with the GDPRPolicy value expected at the end:
    // agree stores 1, refuse stores 0.
    for (const auto& [answer, stored] : {std::pair{"agree", 1}, std::pair{"refuse", 0}}) {
        SCOPED_TRACE(answer);
        const std::string file = (*dir / (std::string("windowed-") + answer + ".json")).string();
        // A data directory per answer keeps the setting stored by the agree run out of the refuse
        // run.
        const std::string data = (*dir / (std::string("data-") + answer)).string();
        const ProcessResult run =
            RunBinary("shatter", std::string("--consent ") + answer + " --frames 240 --data-dir " +
                                     data + " --record " + file);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json play = nlohmann::json::parse(std::ifstream(file));
        EXPECT_EQ(play["consent"]["waits"], true);
        EXPECT_EQ(play["end"]["keys"]["GDPRPolicy"]["value"], stored);

        // Neither --consent nor --data-dir is passed, so the answer has to come from the
        // recording.
        const ProcessResult replay = RunBinary("shatter", "--replay " + file);
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_NE(replay.output.find("the replay ended as recorded"), std::string::npos)
            << replay.output;
    }
}

TEST_F(ReplayTest, AChangedInputEndsOtherwiseAndSaysWhere) {
    nlohmann::json play = ReadRecording();
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& action : play["actions"]) {
        // Actions with a press stay in, so the play differs from the baseline only by its
        // releases.
        if (!action.contains("release")) {  // no shot goes off
            kept.push_back(action);
        }
    }
    play["actions"] = kept;
    const ProcessResult replay =
        RunBinary("shatter", "--replay " + Write("noshots.json", play.dump()));
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_NE(replay.output.find("counters.totalBulletUsedInLevel"), std::string::npos)
        << replay.output;
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedNamingFileAndField) {
    struct Case {
        const char* name;
        // The escaped quotes in the cases are part of the searched text. A bare seed would also
        // match the file name noseed.json, which the output has to contain anyway.
        const char* field;  // "" for the whole file
        void (*damage)(nlohmann::json&);
    };
    // Each lambda makes a single change, so the field named in the output can be traced to it.
    // Dropping one entry of frameSeconds, for example, leaves the list one shorter than
    // end.frames.
    const Case cases[] = {
        {"noseed", "\"seed\"", [](nlohmann::json& j) { j.erase("seed"); }},
        {"negseed", "\"seed\"", [](nlohmann::json& j) { j["seed"] = -3; }},
        {"screen", "\"screen\"",
         [](nlohmann::json& j) {
             j["screen"] = {0, 1e9};
         }},
        {"frame", "\"frameSeconds[2]\"", [](nlohmann::json& j) { j["frameSeconds"][2] = 1e30; }},
        {"short", "\"end.frames\"", [](nlohmann::json& j) { j["frameSeconds"].erase(0); }},
        {"keys", "\"startSettings\"",
         [](nlohmann::json& j) {
             // Leaves an entry that has a type but no value.
             j["startSettings"]["CurrentLevel"] = {{"type", "int"}};
         }},
        {"end", "\"end.keys\"", [](nlohmann::json& j) { j["end"].erase("keys"); }},
        {"consent", "\"consent.answer\"",
         [](nlohmann::json& j) { j["consent"]["answer"] = "maybe"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for every case, so damage from one case does not carry into the next.
        nlohmann::json play = ReadRecording();
        c.damage(play);
        const std::string file = Write(std::string(c.name) + ".json", play.dump());
        const ProcessResult replay = RunBinary("shatter", "--replay " + file);
        EXPECT_EQ(replay.exitCode, 1) << replay.output;
        EXPECT_NE(replay.output.find(file), std::string::npos) << replay.output;
        EXPECT_NE(replay.output.find(c.field), std::string::npos) << replay.output;
    }
    const ProcessResult notJson =
        RunBinary("shatter", "--replay " + Write("text.json", "{\"seed\": 1,"));
    EXPECT_EQ(notJson.exitCode, 1);
    EXPECT_NE(notJson.output.find("text.json: syntax error at line 1"), std::string::npos)
        << notJson.output;
    // Past the 64 MiB limit (a sparse file: nothing is written) the file is refused unread.
    const std::string huge = Write("huge.json", "{");
    // 64 << 20 is 67,108,864 bytes, and the added one makes this the smallest size over the limit.
    // The file must already exist to be resized, hence the write before.
    std::filesystem::resize_file(huge, (64u << 20) + 1);
    const ProcessResult tooLarge = RunBinary("shatter", "--replay " + huge);
    EXPECT_EQ(tooLarge.exitCode, 1);
    EXPECT_NE(tooLarge.output.find("larger than"), std::string::npos) << tooLarge.output;
    const ProcessResult missing = RunBinary("shatter", "--replay " + (*dir / "none.json").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot be opened"), std::string::npos) << missing.output;
}

}  // namespace
