// The shatter binary as a user runs it: headless frames, bad scenes, the settings commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunBinary.h"

namespace {

using shatter::test::ProcessResult;

// Starts the shatter binary as a child process and checks what a user would see: the exit code and
// the printed text. Every test gets its own directory with an empty data folder and a minimal
// content folder, and Dirs() turns the two into flags. Settings live in the data folder between
// processes, so a later run in the same test can read what an earlier one stored.
ProcessResult Shatter(const std::string& args) {
    return shatter::test::RunBinary("shatter", args);
}

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        // The process id separates test processes running at once, and the test name separates
        // tests within one process.
        root = std::filesystem::temp_directory_path() /
               ("shatter-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Output streams do not create directories, so both folders must exist before the scene
        // files are written.
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "assets" / "scenes");
        std::ofstream(root / "assets" / "scenes" / "build.json") << R"({"scenes": ["Tiny"]})";
        std::ofstream(root / "assets" / "scenes" / "Tiny.json")
            << R"({"objects": [{"name": "A"}]})";
    }
    // Cleaning up in the destructor also covers a test that leaves early through a failed ASSERT.
    ~RunnerTest() override { std::filesystem::remove_all(root); }

    std::string Dirs() const {
        return "--data-dir " + (root / "data").string() + " --assets " + (root / "assets").string();
    }

    std::filesystem::path root;
};

TEST_F(RunnerTest, HeadlessRunOfTheFirstBuildSceneExitsZero) {
    // No --scene is given, so the start scene has to come from build.json, which lists only Tiny.
    const ProcessResult run = Shatter("--headless --frames 30 " + Dirs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A windowed start with neither an X nor a Wayland display exits with one line naming
// --headless, unless a driver that shows nothing was asked for by name (as tests do).
TEST_F(RunnerTest, AWindowedStartWithoutADisplayExitsNamingHeadless) {
    struct Case {
        const char* videoDriver;
        int exitCode;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{"offscreen", 0}}) {
        SCOPED_TRACE(c.videoDriver ? c.videoDriver : "no driver asked for");
        // Removes the display variables inherited from the desktop. Wayland clients fall back to a
        // default socket in XDG_RUNTIME_DIR when WAYLAND_DISPLAY is unset, so that points to a
        // directory without one.
        const std::string env =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
            ("XDG_RUNTIME_DIR=" + root.string()) +
            (c.videoDriver ? std::string(" SDL_VIDEODRIVER=") + c.videoDriver : std::string());
        // Dirs() is not used because this start runs on the real content folder instead of Tiny.
        const ProcessResult run = shatter::test::RunBinary(
            "shatter",
            "--frames 2 --data-dir " + (root / "data").string() + " --assets " SHATTER_ASSETS_DIR,
            env);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.exitCode != 0) {
            EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
            // The first newline must also be the last character: in 40 characters of output it
            // sits at index 39. A second line would put it earlier.
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
        }
    }
}

TEST_F(RunnerTest, SceneWithSyntaxErrorIsRefusedWithItsMessage) {
    std::ofstream(root / "assets" / "scenes" / "Broken.json") << "{\"objects\": [\n  {\"name\":}";
    const ProcessResult run = Shatter("--headless --frames 5 --scene Broken " + Dirs());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Broken.json: syntax error at line 2"), std::string::npos)
        << run.output;
}

TEST_F(RunnerTest, SetThenDumpRoundTripsEveryTypeExactly) {
    EXPECT_EQ(Shatter("--set CurrentLevel=-7 " + Dirs()).exitCode, 0);
    EXPECT_EQ(Shatter("--set Senstivity=0.05 " + Dirs()).exitCode, 0);
    // The single quotes are for the shell, and the double quotes reach the program as part of the
    // value. The value holds a space and a second equals sign, so the key must end at the first
    // one.
    EXPECT_EQ(Shatter("--set 'name=\"a b=c\"' " + Dirs()).exitCode, 0);
    const ProcessResult dump = Shatter("--dump-settings " + Dirs());
    ASSERT_EQ(dump.exitCode, 0);
    // The raw string spans several lines, so the match depends on the dump's indentation and on
    // type coming before value.
    EXPECT_NE(dump.output.find(R"("CurrentLevel": {
    "type": "int",
    "value": -7)"),
              std::string::npos)
        << dump.output;
    // 0.05 as a float, printed with every digit needed to read the same float back.
    EXPECT_NE(dump.output.find(R"("value": 0.05000000074505806)"), std::string::npos);
    EXPECT_NE(dump.output.find(R"("value": "a b=c")"), std::string::npos);
}

TEST_F(RunnerTest, MalformedFlagsAreRefusedWithAMessage) {
    // Covers an empty key, trailing characters after a number, 99999999999 which is beyond a
    // 32-bit int, unquoted text, and bad or unknown flags.
    for (const char* bad : {"--set =3", "--set k=1.5x", "--set k=99999999999", "--set k=abc",
                            "--frames -3", "--frames lots", "--no-such-flag"}) {
        const ProcessResult run = Shatter(std::string(bad) + " " + Dirs());
        EXPECT_NE(run.exitCode, 0) << bad;
        EXPECT_FALSE(run.output.empty()) << bad;
    }
    // Uses the same data folder as the loop, so a value stored by any refused --set would show up
    // here.
    EXPECT_EQ(Shatter("--dump-settings " + Dirs()).output, "{}\n") << "nothing was written";
}

TEST_F(RunnerTest, AnInputScriptThatCannotBeReadStopsTheStartNamingIt) {
    const std::string script = (root / "input.json").string();
    // An empty file, JSON cut off midway, and valid JSON whose top level is an array instead of an
    // object. Opening the stream truncates the file, so each text replaces the one before.
    for (const char* text : {"", "{\"actions\": [", "[1, 2]"}) {
        std::ofstream(script) << text;
        const ProcessResult run = Shatter("--headless --frames 5 --input " + script + " " + Dirs());
        EXPECT_EQ(run.exitCode, 1) << text;
        EXPECT_NE(run.output.find(script), std::string::npos) << run.output;
    }
    const ProcessResult missing =
        Shatter("--headless --frames 5 --input " + (root / "none.json").string() + " " + Dirs());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("none.json: cannot be opened"), std::string::npos)
        << missing.output;
}

TEST_F(RunnerTest, HelpListsEveryFlag) {
    const ProcessResult run = Shatter("--help");
    EXPECT_EQ(run.exitCode, 0);
    // A flag counts as listed when its text appears anywhere in the help output.
    for (const char* flag : {"--headless", "--scene", "--frames", "--data-dir", "--dump-settings",
                             "--set", "--assets", "--seed"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
