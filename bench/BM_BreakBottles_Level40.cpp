#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/ThreadCpuTime.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace {

/// Stamps the start (or, given the list, the end) of each fixed step, placed before (after) the
/// game's systems.
class StepStamp final : public engine::Subsystem {
public:
    StepStamp(double& startMs, std::vector<double>* stepsMs)
        : startMs_(startMs), stepsMs_(stepsMs) {}
    void OnFixedStep(float) override {
        const double now = bench::ThreadCpuMs();
        if (!stepsMs_) {
            startMs_ = now;
            return;
        }
        stepsMs_->push_back(now - startMs_);
    }

private:
    double& startMs_;
    std::vector<double>* stepsMs_;
};

double Mean(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += v[i];
    }
    return sum / static_cast<double>(to - from);
}

// Forty pieces-mode bottles (ten shards each) on five shelf boards over a floor that breaks
// what falls on it, all broken in one frame: the cost of every physics step, contacts and their
// hooks included, from before the break until the shards have removed themselves.
void BM_BreakBottles_Level40(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    constexpr int kStepsPerSecond = 50;
    constexpr int kBeforeSteps = 2 * kStepsPerSecond;
    constexpr int kAfterSteps = 7 * kStepsPerSecond;
    std::vector<double> steps;
    double worstMs = 0.0;
    size_t shards = 0;
    for (auto _ : state) {
        const auto dataDir = game::test::GameWorld::FreshDataDir();
        engine::TypeRegistry types;
        game::RegisterAllComponents(types);
        engine::SettingsStore store(dataDir / "settings.dat");
        engine::World world(types, {SHATTER_ASSETS_DIR, 7});
        world.SetService(&store);
        double stepStart = 0.0;
        steps.clear();
        steps.reserve(kBeforeSteps + kAfterSteps + 8);
        // Of the game's systems only the physics works in the fixed step.
        world.AddSystem(std::make_unique<StepStamp>(stepStart, nullptr));
        game::InstallGameSystems(world, {.headless = true});
        world.AddSystem(std::make_unique<StepStamp>(stepStart, &steps));
        engine::FixedClock clock(engine::Time::kFixedStep);  // one physics step per frame
        engine::FrameLoop loop(world, clock);

        engine::GameObject& floor = world.CreateObject("Floor");
        floor.SetTag("Environmant");
        floor.Xform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({16, 1, 16});
        std::vector<engine::GameObject*> bottles;
        for (int shelf = 0; shelf < 5; ++shelf) {
            const float y = 0.6f + 0.45f * static_cast<float>(shelf);
            engine::GameObject& board = world.CreateObject("Board");
            board.Xform().SetPosition({0, y - 0.015f, -0.5f});
            board.AddComponent<engine::BoxCollider>().SetSize({3.4f, 0.03f, 0.45f});
            for (int i = 0; i < 8; ++i) {
                bottles.push_back(world.Instantiate(
                    "BottlePieces", {-1.4f + 0.4f * static_cast<float>(i), y, -0.5f},
                    engine::Quat(1, 0, 0, 0)));
            }
        }
        for (int i = 0; i < kBeforeSteps; ++i) {
            loop.RunFrame();
        }
        shards = 0;
        for (engine::GameObject* bottle : bottles) {
            shards += bottle->Xform().ChildCount();
            bottle->GetComponent<game::BottleExplosion>()->Explosion();
        }
        for (int i = 0; i < kAfterSteps; ++i) {
            loop.RunFrame();
        }
        worstMs = std::max(worstMs, *std::max_element(steps.begin() + kBeforeSteps, steps.end()));
        loop.Shutdown();
        std::filesystem::remove_all(dataDir);
    }
    // The settled level before the break, the break and its first seconds, and 5 s after it.
    const size_t breakAt = kBeforeSteps;
    const size_t fiveSeconds = breakAt + 5 * kStepsPerSecond;
    state.counters["before_step_ms"] = Mean(steps, kStepsPerSecond, breakAt);
    state.counters["worst_step_ms"] = worstMs;
    state.counters["shard_bodies"] = static_cast<double>(shards);
    state.counters["mean_step_ms_first_2s"] = Mean(steps, breakAt, breakAt + 2 * kStepsPerSecond);
    state.counters["step_ms_after_5s"] = Mean(steps, fiveSeconds, steps.size());
}
BENCHMARK(BM_BreakBottles_Level40)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
