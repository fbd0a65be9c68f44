#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Level40.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/weapons/SmoothMouseLook.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// A scripted play of a 40-bottle level, headless: all game logic, physics, UI, animation and
// particles of one frame. p50/p99 and allocations over the frames in which the player aims
// (Fire2 held, swiping) with every bottle at rest; worst_ms over the whole play with its shots.
void BM_PlayFrame_Level40(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    game::test::GameWorld game;
    if (const char* error = nullptr;
        !bench::EnterLevel40(game, bench::Level40Bottles::Bodies, &error)) {
        state.SkipWithError(error);
        return;
    }
    // The long clips render on a worker at start-up; on a busy machine that may still run.
    game.World().Service<engine::AudioEngine>()->Clips().WaitUntilReady();

    std::vector<double> aimMs;
    double worstMs = 0.0;
    uint64_t aimAllocations = 0;
    auto frame = [&](bool aiming) {
        const uint64_t allocationsBefore = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        if (aiming) {
            const bench::AllocationTrace trace;
            game.Frames(1);
        } else {
            game.Frames(1);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worstMs = std::max(worstMs, ms);
        if (aiming) {
            // Counted before the sample is kept: the samples' own growth is not the frame's.
            aimAllocations += bench::AllocationCount() - allocationsBefore;
            aimMs.push_back(ms);
        }
    };
    constexpr int kAimFrames = 600;
    for (auto _ : state) {
        // Aim: the right button held, a slow swipe across the shelves and back.
        engine::InputScript aim;
        aim.Pointer(0, engine::InputScript::Kind::PointerDown, {1500, 900},
                    engine::MouseButton::Right);
        for (int i = 1; i < kAimFrames; ++i) {
            aim.Swipe(i, {i % 200 < 100 ? 2.0f : -2.0f, i % 60 < 30 ? 0.5f : -0.5f});
        }
        game.Input().Play(std::move(aim));
        for (int i = 0; i < 30; ++i) {
            frame(false);  // the zoom-in and the first script frames
        }
        for (int i = 30; i < kAimFrames; ++i) {
            frame(true);
        }
        // Shots: twenty releases of the fire button at whatever the view rests on.
        engine::InputScript shots;
        for (int i = 0; i < 20; ++i) {
            shots.Press(i * 40, "Fire1").Release(i * 40 + 1, "Fire1");
        }
        game.Input().Play(std::move(shots));
        for (int i = 0; i < 20 * 40 + 120; ++i) {
            frame(false);
        }
    }
    state.counters["p50_ms"] = Percentile(aimMs, 0.5);
    state.counters["p99_ms"] = Percentile(aimMs, 0.99);
    state.counters["allocs_per_frame"] =
        static_cast<double>(aimAllocations) / static_cast<double>(aimMs.size());
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_PlayFrame_Level40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
