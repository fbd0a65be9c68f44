// shatter-bot on a content folder with broken level files: each broken level is reported with
// its file, object and field (or the bottle that broke unshot) and fails the run, and the levels
// after it are still checked.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunBinary.h"

#include <nlohmann/json.hpp>

namespace {

using shatter::test::RunBinary;

class ShatterBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = std::filesystem::temp_directory_path() /
                 ("shatter-bot-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(assets);
        std::filesystem::copy(SHATTER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        // Five levels and one bonus level keep the run short; the last is the never-chosen
        // entry.
        nlohmann::json scene = Read("scenes/Game.json");
        for (nlohmann::json& object : scene["objects"]) {
            if (object.contains("components")) {
                for (nlohmann::json& component : object["components"]) {
                    if (component.value("type", "") == "LevelController") {
                        component["levels"] = {"Levels/Level1", "Levels/Level2", "Levels/Level3",
                                               "Levels/Level5", "Levels/Level4"};
                        component["BonusLevels"] = {"BonusLevels/Bonus1"};
                    }
                }
            }
        }
        Write("scenes/Game.json", scene.dump(1));
    }
    void TearDown() override { std::filesystem::remove_all(assets); }

    nlohmann::json Read(const std::string& file) {
        return nlohmann::json::parse(std::ifstream(assets / file));
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(assets / file) << text;
    }

    std::filesystem::path assets;
};

TEST_F(ShatterBotTest, BrokenLevelFilesAreReportedByFieldAndTheOthersStillChecked) {
    // Level02: a budget that is not a number and a bottle without a usable position.
    nlohmann::json level = Read("levels/Level02.json");
    level["components"][0]["BulletsInLevel"] = "six";
    for (nlohmann::json& child : level["children"]) {
        if (child["name"] == "Bottles") {
            child["children"][0]["position"] = {0, "high", 0};
        }
    }
    Write("levels/Level02.json", level.dump(1));
    // Level03: not JSON at all.
    Write("levels/Level03.json", R"({"name": "Level03", "children": [ })");
    // Level05: a bottle left standing on the floor, which breaks it before any shot.
    level = Read("levels/Level05.json");
    for (nlohmann::json& child : level["children"]) {
        if (child["name"] == "Bottles") {
            child["children"][0]["position"] = {0, 0.02, 3};
        }
    }
    Write("levels/Level05.json", level.dump(1));

    const auto run = RunBinary("shatter-bot", "--all --assets " + assets.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Level02.json: Levels/Level02: LevelInfo: field \"BulletsInLevel\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Level02.json: Levels/Level02/Bottles/Bottle1: key \"position\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Level03.json: syntax error at line 1"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Levels/Level5: 1 bottle(s) broke before the first shot"),
              std::string::npos)
        << run.output;
    // The levels before and after the broken ones are played and solved.
    for (const char* path : {"Levels/Level1 ", "Levels/Level4 ", "BonusLevels/Bonus1 "}) {
        const size_t line = run.output.find(path);
        ASSERT_NE(line, std::string::npos) << path << "\n" << run.output;
        EXPECT_EQ(run.output.substr(line, run.output.find('\n', line) - line).find("NOT"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
