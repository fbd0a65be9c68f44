// Every loader of JSON from outside (content files, --sim, --replay, --input, the bot's level
// list) given hostile shapes: nesting far past any content's is refused with one line naming
// the file, and what error lines show of a value stays short.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shatter-bot/LevelCatalog.h"
#include "app/shatter/ReplayFile.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/audio/SoundRecipeBook.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputScript.h"
#include "engine/render/LatheProfiles.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/World.h"
#include "platform/sim/SimulationFile.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// One row of the table below. Run() writes text at file, calls load, and counts both what load
// logs and what it returns, so a loader that reports only through the log returns an empty string.
// file also serves as the text the error lines must contain.
struct Loader {
    const char* what;
    const char* file;  // under the content folder
    /// Runs the loader on that file; returns the error it hands back, if it hands one.
    std::function<std::string(engine::World&, const fs::path& assets)> load;
};

std::string Path(const fs::path& assets, const char* file) {
    return (assets / file).string();
}

template <class T>
std::string ErrorOf(const engine::Result<T>& result) {
    return result ? std::string() : result.Error();
}

const Loader kLoaders[] = {
    {"build list", "scenes/build.json",
     [](engine::World& world, const fs::path&) {
         // The result of the call is dropped: this loader's refusal is read from the captured log,
         // as with the other entries that return an empty string.
         world.Scenes().LoadBuildList();
         return std::string();
     }},
    {"scene", "scenes/Hostile.json",
     [](engine::World& world, const fs::path&) {
         world.Scenes().LoadSceneNow("Hostile");
         return std::string();
     }},
    {"template", "templates/Hostile.json",
     [](engine::World& world, const fs::path&) {
         world.Resources().Template("Hostile");
         return std::string();
     }},
    {"level", "levels/HostileLevel.json",
     [](engine::World& world, const fs::path&) {
         // Goes through the same Template() call as the entry above; only the file differs, here
         // one under levels/.
         world.Resources().Template("HostileLevel");
         return std::string();
     }},
    {"materials", "materials.json",
     [](engine::World&, const fs::path& assets) {
         engine::MaterialLibrary().LoadFile(assets / "materials.json");
         return std::string();
     }},
    {"lathe profiles", "meshes.json",
     [](engine::World&, const fs::path& assets) {
         engine::LatheProfiles::Load(assets / "meshes.json");
         return std::string();
     }},
    {"sounds", "sounds.json",
     [](engine::World&, const fs::path& assets) {
         engine::SoundRecipeBook::Load(Path(assets, "sounds.json"), Path(assets, "sounds.json"));
         return std::string();
     }},
    {"animator", "animators/Hostile.json",
     [](engine::World&, const fs::path& assets) {
         const std::string path = Path(assets, "animators/Hostile.json");
         engine::AnimatorControllerLoader::Load(path, path);
         return std::string();
     }},
    {"simulation file", "sim.json",
     [](engine::World&, const fs::path& assets) {
         platform::SimulationFile::Load(assets / "sim.json");
         return std::string();
     }},
    {"input script", "input.json",
     [](engine::World&, const fs::path& assets) {
         return ErrorOf(engine::InputScript::Load(Path(assets, "input.json")));
     }},
    {"replay", "replay.json",
     [](engine::World&, const fs::path& assets) {
         return ErrorOf(shatter::ReplayFile::Load(assets / "replay.json"));
     }},
    {"bot's level list", "scenes/Hostile.json",
     [](engine::World&, const fs::path& assets) {
         return ErrorOf(bot::LevelCatalog::Load(assets, "Hostile"));
     }},
};

// Builds the text in a loop, so the helper itself does not recurse however deep the result is.
// Nested(2, "[", "]") gives [[1]]; a depth of 0 gives just 1.
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += "1";
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

class UntrustedFilesTest : public ::testing::Test {
protected:
    UntrustedFilesTest() {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders, so one's cleanup cannot delete another's files.
        assets = fs::temp_directory_path() /
                 ("shatter-untrusted-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream does not create missing folders, so each subfolder a loader's file sits in
        // must exist before Run() writes there. A new entry in kLoaders with another folder needs
        // it added here.
        for (const char* folder : {"scenes", "templates", "levels", "animators"}) {
            fs::create_directories(assets / folder);
        }
    }
    ~UntrustedFilesTest() override { fs::remove_all(assets); }

    /// The error lines (logged or handed back) of one loader run on text.
    std::vector<std::string> Run(const Loader& loader, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the loader opens it.
        std::ofstream(assets / loader.file, std::ios::binary | std::ios::trunc) << text;
        // A new world for each run keeps anything an earlier run loaded under the same name, such
        // as the template Hostile, from answering instead of the file.
        engine::World world(types, engine::WorldDesc{assets});
        engine::LogCapture log;
        const std::string error = loader.load(world, assets);
        std::vector<std::string> lines = log.Texts(LogLevel::Error);
        // A loader that both logged an error and handed one back would yield two lines here, and
        // so fail the test that wants exactly one.
        if (!error.empty()) {
            lines.push_back(error);
        }
        // Two entries share scenes/Hostile.json, and the fixture's folder serves every run of a
        // test, so the file goes before the next loader starts.
        fs::remove(assets / loader.file);
        return lines;
    }

    fs::path assets;
    engine::TypeRegistry types;
};

TEST_F(UntrustedFilesTest, DeepNestingIsRefusedWithOneLineNamingTheFile) {
    const struct Shape {
        const char* what;
        std::string text;
    } shapes[] = {
        {"100,000 nested arrays", Nested(100000, "[", "]")},
        {"5,000 nested objects", Nested(5000, "{\"a\":", "}")},
        // Copying the deep value to make room for the next key recursed with its depth.
        {"a deep value before more keys", "{\"a\":" + Nested(5000, "[", "]") + ",\"b\":1}"},
    };
    // Each of the 11 loaders meets each of the 3 shapes, 33 runs in all; the trace names the pair
    // in a failure message.
    for (const Loader& loader : kLoaders) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(loader.what) + ", " + shape.what);
            const auto lines = Run(loader, shape.text);
            // Has to be an ASSERT: lines[0] is read just below and does not exist when nothing was
            // reported.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(loader.file), std::string::npos) << lines[0];
            // The limit is spelled out in the expected text, so changing it in the parser means
            // changing this string and the 256 in the next test.
            EXPECT_NE(lines[0].find("nested deeper than 256 levels"), std::string::npos)
                << lines[0];
        }
    }
}

TEST_F(UntrustedFilesTest, ErrorLinesShowOnlyAShortPartOfAValue) {
    std::string wide = "[0";
    for (int i = 0; i < 100000; ++i) {
        wide += ",0";
    }
    wide += "]";
    const std::string longKey(100000, 'k');
    const struct Shape {
        const char* what;
        std::string text;
    } shapes[] = {
        {"an array of 100,000 numbers", wide},
        {"as deep as is allowed", Nested(256, "[", "]")},
        {"a long string", "\"" + std::string(200000, 's') + "\""},
        {"a long unknown key", "{\"" + longKey + "\": 1}"},
        {"a long value under known keys",
         R"({"materials": {"m": )" + wide + R"(}, "sounds": {"s": )" + wide +
             R"(}, "clips": {"c": )" + wide + R"(}, "profiles": {"p": [[0, 0], )" + wide +
             R"(]}, "objects": [)" + wide + "]}"},
    };
    for (const Loader& loader : kLoaders) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(loader.what) + ", " + shape.what);
            const auto lines = Run(loader, shape.text);
            for (const std::string& line : lines) {
                EXPECT_NE(line.find(loader.file), std::string::npos) << line;
                EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
            }
        }
    }
}

}  // namespace
