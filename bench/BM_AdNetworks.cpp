#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "platform/sim/SimulatedAdNetworks.h"

namespace {

// What the simulated ad networks add to a frame when no ad is in flight: the wait for both
// workers before the main-thread queue is drained.
void BM_AdNetworksIdleFrame(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::World world(types, {});
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    if (state.range(0) != 0) {
        platform::SimulatedAdNetworks::Install(world, {});
    }
    for (int i = 0; i < 10; ++i) {
        loop.RunFrame();
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        loop.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    loop.Shutdown();
}
BENCHMARK(BM_AdNetworksIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One ad load with no latency, from the request on the main thread through the worker
// thread and the hand-off back to its handler: the frame after the request runs it.
void BM_AdLoadHandOff(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::World world(types, {});
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    platform::AdSimSettings settings;
    settings.admob.interstitial.latencyMs = 0;
    auto& admob = platform::SimulatedAdNetworks::Install(world, settings).Admob();
    engine::Object owner;
    int64_t loaded = 0;
    auto ad = admob.CreateInterstitialAd("unit");
    ad->OnAdLoaded.Add(owner, [&loaded] { ++loaded; });
    for (auto _ : state) {
        ad->LoadAd(platform::admob::AdRequest());
        loop.RunFrame();
    }
    if (loaded != static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("a load was not handed back within its frame");
    }
    loop.Shutdown();
}
BENCHMARK(BM_AdLoadHandOff)->Unit(benchmark::kMicrosecond);

}  // namespace
