// Costs of the settings store: what a change plus the end-of-frame hand-off costs the main
// thread (budget 5 µs for a store of 100 keys), and how long the writer takes to make a
// change durable (depends on the disk).

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/core.h>

#include "engine/store/SettingsStore.h"

namespace {

using engine::SettingsStore;

std::filesystem::path FreshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  fmt::format("shatter-bench-{}-{}", name, ::getpid());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return folder;
}

void RemoveFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// 100 keys shaped like the game's: progress counters, option floats, a few strings.
void FillLikeTheGame(SettingsStore& store) {
    for (int i = 0; i < 40; ++i) {
        store.SetInt(fmt::format("progress.range{:02}.best", i), i * 100);
    }
    for (int i = 0; i < 40; ++i) {
        store.SetFloat(fmt::format("options.control{:02}", i), 0.05f * static_cast<float>(i));
    }
    for (int i = 0; i < 20; ++i) {
        store.SetString(fmt::format("profile.text{:02}", i), fmt::format("value number {}", i));
    }
    store.Flush();
}

// One key changes every frame, as when the player drags a slider.
void BM_SettingsSet(benchmark::State& state) {
    const auto folder = FreshFolder("set");
    {
        SettingsStore store(folder / "settings.dat");
        FillLikeTheGame(store);
        const std::uint64_t writesBefore = store.DurableWrites();
        int value = 0;
        for (auto _ : state) {
            store.SetInt("progress.range07.best", ++value);
            store.EndFrame();
        }
        store.Flush();
        state.counters["durable_writes"] =
            static_cast<double>(store.DurableWrites() - writesBefore);
    }
    RemoveFolder(folder);
}
BENCHMARK(BM_SettingsSet);

// Setting the value a key already holds: must cost next to nothing and write nothing.
void BM_SettingsSetUnchanged(benchmark::State& state) {
    const auto folder = FreshFolder("unchanged");
    {
        SettingsStore store(folder / "settings.dat");
        FillLikeTheGame(store);
        const std::uint64_t writesBefore = store.DurableWrites();
        for (auto _ : state) {
            store.SetFloat("options.control01", 0.05f);
            store.EndFrame();
        }
        store.Flush();
        state.counters["durable_writes"] =
            static_cast<double>(store.DurableWrites() - writesBefore);
    }
    RemoveFolder(folder);
}
BENCHMARK(BM_SettingsSetUnchanged);

// A change made durable at once, as at quit: write, fsync, backup link, rename, folder fsync.
// writer_ms is the writer's own share of each Flush.
void BM_SettingsDurableFlush(benchmark::State& state) {
    const auto folder = FreshFolder("flush");
    {
        SettingsStore store(folder / "settings.dat");
        FillLikeTheGame(store);
        int value = 0;
        double writerMicros = 0;
        for (auto _ : state) {
            store.SetInt("progress.range07.best", ++value);
            store.Flush();
            writerMicros += static_cast<double>(store.LastFlushMicros());
        }
        state.counters["writer_ms"] =
            benchmark::Counter(writerMicros / 1000.0, benchmark::Counter::kAvgIterations);
    }
    RemoveFolder(folder);
}
BENCHMARK(BM_SettingsDurableFlush)->Unit(benchmark::kMillisecond);

}  // namespace
