// Level files from outside (assets/levels): any bytes, read as a level template through the
// real template loader, instantiated with every game component and played for a few frames
// with the game's systems, never crash, hang or grow without bound.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/state/Constants.h"

namespace {

constexpr const char* kLevel = "FuzzLevel";
/// Frames each level plays: its components start, physics steps and the first contacts.
constexpr int kFrames = 3;

// A content folder that is the repo's assets except for its levels, which hold only the
// fuzzed file; in memory where the system has a memory file system.
std::filesystem::path MakeAssets() {
    std::error_code ec;
    const std::filesystem::path scratch = std::filesystem::is_directory("/dev/shm", ec)
                                              ? std::filesystem::path("/dev/shm")
                                              : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = scratch / fmt::format("shatter-fuzz-level-{}", getpid());
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir / "levels");
    for (const auto& entry : std::filesystem::directory_iterator(SHATTER_ASSETS_DIR)) {
        if (entry.path().filename() != "levels") {
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
        }
    }
    return dir;
}

// A world with the game's systems kept for many inputs, as the game keeps one while levels come
// and go (starting the systems renders every sound, far slower than a level). The loader keeps
// every template it read, and each input is a template of its own name, so the world is made
// anew now and then.
struct Shared {
    static constexpr int kInputsPerWorld = 500;

    std::filesystem::path assets = MakeAssets();
    engine::TypeRegistry types;
    engine::SettingsStore store{assets / "settings.dat"};
    engine::FixedClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::FrameLoop> loop;
    int inputs = 0;

    Shared() { game::RegisterAllComponents(types); }
    engine::World& World() {
        if (!world || inputs % kInputsPerWorld == 0) {
            if (loop) {
                loop->Shutdown();
            }
            loop.reset();
            world = std::make_unique<engine::World>(types, engine::WorldDesc{assets, 1});
            world->SetService(&store);
            game::InstallGameSystems(*world, {.headless = true});
            loop = std::make_unique<engine::FrameLoop>(*world, clock);
        }
        ++inputs;
        return *world;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Shared* shared = new Shared();
    engine::World& world = shared->World();
    const std::string name = fmt::format("{}{}", kLevel, shared->inputs);
    const std::filesystem::path file = shared->assets / "levels" / (name + ".json");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    game::Constants::ResetToProcessStart();
    shared->store.DeleteAll();
    const std::vector<engine::GameObject*> before = world.Roots();
    world.Instantiate(name, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    for (int i = 0; i < kFrames; ++i) {
        shared->loop->RunFrame();
    }
    // What the level made goes before the next input, as when the game leaves a level.
    for (engine::GameObject* root : std::vector<engine::GameObject*>(world.Roots())) {
        if (std::find(before.begin(), before.end(), root) == before.end()) {
            world.Destroy(*root);
        }
    }
    shared->loop->RunFrame();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
