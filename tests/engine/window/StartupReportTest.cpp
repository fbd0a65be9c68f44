// The start-up report: one line for the first frame shown and one for the first frame of each
// scene that follows, each with the time since the process started.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/DesktopRuntime.h"
#include "tests/support/OffscreenVideo.h"
#include "tests/support/RenderTestWorld.h"

namespace engine {
namespace {

TEST(StartupReportTest, NamesTheFirstFrameAndEachLaterScenesFirstFrame) {
    test::UseOffscreenVideo();
    const auto assets =
        std::filesystem::temp_directory_path() / ("shatter-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "scenes");
    for (const char* name : {"Splash", "Menu"}) {
        std::ofstream(assets / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    }
    DesktopDesc desc;
    desc.window.title = "Startup report test";
    desc.window.hidden = true;
    desc.window.vsync = false;
    desc.assetsDir = SHATTER_ASSETS_DIR;
    desc.reportStartup = true;
    std::unique_ptr<DesktopRuntime> desktop =
        test::OpenOrFail([&] { return DesktopRuntime::Open(desc); });
    ASSERT_NE(desktop, nullptr);
    test::RenderTestWorld scene(assets);
    World& world = *scene.world;
    desktop->AttachWindow(world);
    desktop->AttachRenderer(world);

    LogCapture log;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Splash"));
    test::WithDriverAllocations([&] { scene.loop->RunFrame(); });
    scene.loop->RunFrame();
    world.Scenes().LoadScene("Menu");
    for (int i = 0; i < 3; ++i) {
        scene.loop->RunFrame();
    }
    std::vector<std::string> lines;
    for (const std::string& line : log.Texts(LogLevel::Info)) {
        if (line.starts_with("startup: ")) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("startup: first frame, scene \"Splash\" shown ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("startup: scene \"Menu\" shown ")) << lines[1];
    for (const std::string& line : lines) {
        const size_t at = line.find(" shown ") + 7;
        EXPECT_GT(std::stod(line.substr(at)), 0.0) << line;
        EXPECT_NE(line.find(" ms after the process started"), std::string::npos) << line;
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace engine
