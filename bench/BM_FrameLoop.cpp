#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace {

// Three kinds of per-frame work, as game components have: a frame hook, a physics-step hook
// and a late-frame hook that each touch a little state.
struct Spinner final : engine::Component {
    static constexpr const char* kTypeName = "BenchSpinner";
    float angle = 0.0f;
    void OnFrame() override { angle += World().Time().DeltaTime(); }
};
struct Stepper final : engine::Component {
    static constexpr const char* kTypeName = "BenchStepper";
    int steps = 0;
    // Both hooks add to the same counter, so it holds frames plus physics steps.
    void OnFrame() override { ++steps; }
    void OnPhysicsStep() override { ++steps; }
};
struct Follower final : engine::Component {
    static constexpr const char* kTypeName = "BenchFollower";
    float value = 0.0f;
    // Together with the late hook this gives value = value / 2 + 1 per frame: 1, 1.5, 1.75 and on
    // towards 2, so it stays bounded however many iterations run.
    void OnFrame() override { value *= 0.5f; }
    void OnLateFrame() override { value += 1.0f; }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::TypeRegistry types;
    types.Register<Spinner>();
    types.Register<Stepper>();
    types.Register<Follower>();
    engine::World world(types, {});
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    // An argument of 1000 makes 3000 components: 3000 OnFrame calls and 1000 OnLateFrame calls a
    // frame, and 1000 OnPhysicsStep calls a physics step.
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::GameObject& object = world.CreateObject("Object");
        object.AddComponent<Spinner>();
        object.AddComponent<Stepper>();
        object.AddComponent<Follower>();
    }
    for (int i = 0; i < 10; ++i) {
        loop.RunFrame();  // starts run and lists settle
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        loop.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
