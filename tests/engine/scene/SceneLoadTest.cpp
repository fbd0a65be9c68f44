// Scene loading by build index and in the background, with progress.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/FixedClock.h"
#include "tests/support/HookRecorder.h"

namespace engine::test {
namespace {

class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        assets = std::filesystem::temp_directory_path() /
                 ("shatter-sceneload-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets / "scenes");
        // Positions in this list are the build indexes: Small is 0 and Big is 1.
        std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": ["Small", "Big"]})";
        std::ofstream(assets / "scenes" / "Small.json") << R"({"objects": [
            {"name": "S", "components": [{"type": "HookRecorder", "label": "s"}]}]})";
        std::string big = R"({"objects": [)";
        for (int i = 0; i < 200; ++i) {
            big += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + "\"}";
        }
        std::ofstream(assets / "scenes" / "Big.json") << big << "]}";
        types.Register<HookRecorder>();
        world = std::make_unique<World>(types, WorldDesc{assets});
        loop = std::make_unique<FrameLoop>(*world, clock);
        // The recorder's log is a static pointer into this fixture, so the destructor must clear
        // it before calls goes away.
        HookRecorder::log = &calls;
        // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
        // constructor. The tests that load by index need the list this reads.
        EXPECT_TRUE(world->Scenes().LoadBuildList());
    }
    ~SceneLoadTest() override {
        HookRecorder::log = nullptr;
        std::filesystem::remove_all(assets);
    }

    // Members are destroyed in reverse order: loop, which was built on world and clock, goes
    // first, then world, and only then clock, calls and types.
    std::filesystem::path assets;
    TypeRegistry types;
    CallLog calls;
    FixedClock clock;
    std::unique_ptr<World> world;
    std::unique_ptr<FrameLoop> loop;
};

TEST_F(SceneLoadTest, ByBuildIndexAtTheEndOfTheFrame) {
    world->Scenes().LoadScene(0);
    EXPECT_EQ(world->ObjectCount(), 0u) << "the load waits for the end of the frame";
    loop->RunFrame();
    EXPECT_EQ(world->Scenes().ActiveSceneName(), "Small");
    EXPECT_EQ(world->Scenes().ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(calls, (CallLog{"s.OnCreate", "s.OnEnable"}));

    LogCapture log;
    // 7 is past the end of the two-entry list. The log is checked after the frame, so it doesn't
    // matter whether the request or the frame reports it.
    world->Scenes().LoadScene(7);
    loop->RunFrame();
    EXPECT_EQ(log.Count("build index 7 is not in the build list"), 1);
    EXPECT_EQ(world->Scenes().ActiveSceneName(), "Small") << "a bad index changes nothing";
}

TEST_F(SceneLoadTest, BackgroundLoadSpreadsOverFramesWithRisingProgress) {
    world->Scenes().LoadSceneNow("Small");
    auto progress = world->Scenes().LoadSceneAsync(1);
    std::vector<float> seen;
    int frames = 0;
    // The cap of 100 turns a load that never finishes into a failed check below instead of a hang.
    while (!progress->IsDone() && frames < 100) {
        loop->RunFrame();
        ++frames;
        seen.push_back(progress->Progress());
        // Asked again after the frame, because once the load is done the new scene has replaced
        // the old one and S is gone.
        if (!progress->IsDone()) {
            EXPECT_NE(world->Find("S"), nullptr) << "the old scene plays on while loading";
        }
    }
    EXPECT_TRUE(progress->IsDone());
    EXPECT_FALSE(progress->Failed());
    EXPECT_GE(frames, 4) << "200 objects take several slices";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(world->Scenes().ActiveSceneName(), "Big");
    EXPECT_EQ(world->ObjectCount(), 200u);
    EXPECT_EQ(world->Find("S"), nullptr);
}

TEST_F(SceneLoadTest, BuildListNamesThatLeaveTheScenesFolderAreRefused) {
    // The file outside assets/scenes that such a name would reach.
    std::ofstream(assets / "Outside.json") << R"({"objects": [{"name": "Outside"}]})";
    const char* names[] = {"../Outside", "/tmp/Outside", "sub/Small", "..", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Small comes first and is good, so the error must name scenes[1], and the unchanged list
        // afterwards shows that a single bad entry refuses the whole file.
        std::ofstream(assets / "scenes" / "build.json")
            << R"({"scenes": ["Small", ")" << name << R"("]})";
        LogCapture log;
        EXPECT_FALSE(world->Scenes().LoadBuildList());
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("build.json: scenes[1]: \""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("is not a plain file name"), std::string::npos) << errors[0];
        EXPECT_EQ(world->Scenes().BuildList(), (std::vector<std::string>{"Small", "Big"}))
            << "the list read before stays";
    }
    // Nor does a name given directly (a flag, a replay file) reach outside the folder.
    LogCapture log;
    EXPECT_FALSE(world->Scenes().LoadSceneNow("../Outside"));
    EXPECT_EQ(log.Count("scene name \"../Outside\" is not a plain file name"), 1);
    // The same name through the deferred call. One capture spans both attempts, so the count of 2
    // below is the direct load's line plus one from this request.
    world->Scenes().LoadScene("../Outside");
    loop->RunFrame();
    EXPECT_EQ(world->Find("Outside"), nullptr);
    EXPECT_EQ(log.Count("is not a plain file name"), 2);
}

// A reload builds from the file parsed before while the file is as it was, and reads it again
// once it changed, or reports it once it is gone.
TEST_F(SceneLoadTest, ReloadSeesTheSceneFileAsItIsNow) {
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Small"));
    // The second load finds the file unchanged. One object at the end shows that it replaced the
    // first load's S and did not add to it.
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Small"));
    EXPECT_NE(world->Find("S"), nullptr);
    EXPECT_EQ(world->ObjectCount(), 1u);

    const auto file = assets / "scenes" / "Small.json";
    const auto before = std::filesystem::last_write_time(file);
    std::ofstream(file) << R"({"objects": [{"name": "T"}]})";
    // Two writes can fall within one tick of the file system's clock; moving the time a second
    // ahead makes the change visible in the timestamp however fast the test runs.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Small"));
    EXPECT_EQ(world->Find("S"), nullptr);
    EXPECT_NE(world->Find("T"), nullptr);

    std::filesystem::remove(file);
    LogCapture log;
    EXPECT_FALSE(world->Scenes().LoadSceneNow("Small"));
    EXPECT_EQ(log.Count("Small.json"), 1);
}

}  // namespace
}  // namespace engine::test
