#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/world/Explosion.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

/// Lays out a floor, ten barrels packed within one blast radius of the first and forty
/// bottles among them, and lets them settle (asleep) as a level stands before the shot.
std::vector<engine::WeakRef<engine::GameObject>> BuildChain(engine::World& world,
                                                            engine::FrameLoop& loop) {
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.Xform().SetPosition({0, -0.1f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({40, 0.2f, 40});
    const engine::Quat upright(1, 0, 0, 0);
    std::vector<engine::WeakRef<engine::GameObject>> barrels;
    barrels.emplace_back(world.Instantiate("Barrel", {0, 0.4f, 0}, upright));
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 9.0f;
        barrels.emplace_back(
            world.Instantiate("Barrel", {1.6f * std::cos(a), 0.4f, 1.6f * std::sin(a)}, upright));
    }
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 40.0f;
        const float r = 0.8f + 0.6f * static_cast<float>(i % 3);
        world.Instantiate("BottleBeer", {r * std::cos(a), 0.0f, r * std::sin(a)}, upright);
    }
    for (int i = 0; i < 60; ++i) {
        loop.RunFrame();
    }
    return barrels;
}

// The frame in which a shot barrel sets off the nine around it: ten blasts (the shot one
// twice), pushes on every barrel and bottle in reach, twenty effect copies, one physics step
// that carries the pushes, and the removal of the ten barrels at the end of the frame.
void BM_BarrelChain(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / "shatter-bench-barrels";
    std::filesystem::remove_all(dataDir);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);  // every secondary blast logs
    engine::TypeRegistry types;
    game::RegisterAllComponents(types);
    engine::SettingsStore store(dataDir / "settings.dat");
    engine::World world(types, {SHATTER_ASSETS_DIR, 1});
    world.SetService(&store);
    game::InstallGameSystems(world, {.headless = true});
    world.Require<engine::AudioEngine>().Clips().WaitUntilReady();  // no synthesis meanwhile
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    for (auto _ : state) {
        state.PauseTiming();
        clock.SetFrameSeconds(1.0 / 60.0);
        const auto barrels = BuildChain(world, loop);
        clock.SetFrameSeconds(engine::Time::kFixedStep);  // exactly one physics step
        state.ResumeTiming();

        barrels.front()->GetComponent<game::Explosion>()->ExplosionBarrel();
        loop.RunFrame();

        state.PauseTiming();
        for (const auto& barrel : barrels) {
            if (barrel.IsAlive()) {
                state.SkipWithError("a barrel of the chain did not burst in the frame");
            }
        }
        for (engine::GameObject* root : std::vector<engine::GameObject*>(world.Roots())) {
            world.Destroy(*root);
        }
        loop.RunFrame();
        state.ResumeTiming();
    }
    loop.Shutdown();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_BarrelChain)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
