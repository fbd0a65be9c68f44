#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/audio/SoundRecipeBook.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/TextureBakery.h"
#include "engine/render/TextureRecipes.h"

namespace {

// How long one background step holds the main thread in a build without threads, against
// the 4 ms a frame gives them (BackgroundWorker::kFrameBudget): a step of the menu music's
// synthesis, the longest clip, and the steps of baking the slowest texture.
void BM_SoundSynthStep_MenuMusic(benchmark::State& state) {
    const auto recipes =
        engine::SoundRecipeBook::Load(SHATTER_ASSETS_DIR "/sounds.json", "sounds.json");
    const auto music =
        std::find_if(recipes.begin(), recipes.end(),
                     [](const engine::SoundRecipe& r) { return r.name == "MenuMusic"; });
    if (music == recipes.end()) {
        state.SkipWithError("no MenuMusic recipe");
        return;
    }
    std::unique_ptr<engine::SoundSynth> synth;
    int64_t clips = 0;
    for (auto _ : state) {
        if (!synth) {
            state.PauseTiming();
            synth = std::make_unique<engine::SoundSynth>(*music);
            state.ResumeTiming();
        }
        if (synth->Step()) {
            state.PauseTiming();
            benchmark::DoNotOptimize(synth->TakeClip());
            synth.reset();
            ++clips;
            state.ResumeTiming();
        }
    }
    state.counters["steps_per_clip"] = benchmark::Counter(
        clips > 0 ? static_cast<double>(state.iterations()) / static_cast<double>(clips) : 0.0);
}
BENCHMARK(BM_SoundSynthStep_MenuMusic)->Unit(benchmark::kMicrosecond);

// Arg 0: a step shading an eighth of the wood texture; 1: the last step, its smaller levels.
void BM_TextureBakeStep_Wood(benchmark::State& state) {
    constexpr int kSize = engine::TextureRecipes::kSize;
    engine::Image image(kSize, kSize, engine::Color(1.0f));
    engine::TextureRecipes::ShadeRows("wood", image, 0, kSize);
    int row = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            engine::TextureRecipes::ShadeRows("wood", image, row, row + kSize / 8);
            row = (row + kSize / 8) % kSize;
        } else {
            benchmark::DoNotOptimize(engine::TextureBakery::MipChain(image));
        }
    }
}
BENCHMARK(BM_TextureBakeStep_Wood)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
