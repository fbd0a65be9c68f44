#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsStoreSystem.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/level/GameUiController.h"

namespace {

// Retry on the "Game" scene, until the first frame of the reloaded scene in which every
// start has run: what a player waits for between pressing the button and playing again.
void BM_GameSceneReload(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / "shatter-bench-reload";
    std::filesystem::remove_all(dataDir);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);  // every reload logs its start
    engine::TypeRegistry types;
    game::RegisterAllComponents(types);
    engine::SettingsStore store(dataDir / "settings.dat");
    engine::World world(types, {SHATTER_ASSETS_DIR, 1});
    world.SetService(&store);
    game::InstallGameSystems(world, {.headless = true});
    world.AddSystem(std::make_unique<engine::SettingsStoreSystem>(store));
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    if (!world.Scenes().LoadSceneNow("Game")) {
        state.SkipWithError("the Game scene did not load");
        return;
    }
    loop.RunFrame();
    int64_t frames = 0;
    for (auto _ : state) {
        game::GameUiController* before = game::GameUiController::instance.Get();
        before->Retry();
        do {
            loop.RunFrame();
            ++frames;
        } while (game::GameUiController::instance.Get() == before || world.PendingStartCount() > 0);
    }
    state.counters["frames_per_reload"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    loop.Shutdown();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
