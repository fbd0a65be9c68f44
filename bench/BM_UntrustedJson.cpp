// What the bounded, non-throwing parse of outside JSON costs on the largest shipped file
// (the Game scene, 130 KB), next to the library's own parse of the same text, and how fast
// it refuses a hostile 64 KB file of 32,768 nested arrays.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/UntrustedJson.h"

namespace {

std::string GameScene() {
    std::ifstream in(std::string(SHATTER_ASSETS_DIR) + "/scenes/Game.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_UntrustedJsonParse_GameScene(benchmark::State& state) {
    const std::string text = GameScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UntrustedJson::Parse<nlohmann::json>(text, "Game.json"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UntrustedJsonParse_GameScene)->Unit(benchmark::kMicrosecond);

// The library's DOM parse of the same text, for comparison (unbounded, throwing on errors).
void BM_LibraryJsonParse_GameScene(benchmark::State& state) {
    const std::string text = GameScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibraryJsonParse_GameScene)->Unit(benchmark::kMicrosecond);

void BM_UntrustedJsonParse_DeepRefused(benchmark::State& state) {
    const std::string text = std::string(32768, '[') + std::string(32768, ']');
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UntrustedJson::Parse<nlohmann::json>(text, "deep.json"));
    }
}
BENCHMARK(BM_UntrustedJsonParse_DeepRefused)->Unit(benchmark::kMicrosecond);

}  // namespace
