// Sound recipe files from outside: any bytes give recipes within the book's caps, and the
// short ones synthesise to finite samples no louder than full scale; every problem line names
// the file. Long recipes are only parsed: the caps bound them, rendering them would only
// slow the fuzzer down.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/SoundRecipeBook.h"
#include "engine/audio/SoundSynth.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

namespace {

// Recipes at most this long (seconds, and seconds of layer sound) are rendered.
constexpr float kRenderSeconds = 0.25f;
constexpr float kRenderLayerSeconds = 1.0f;

float LayerSeconds(const engine::SoundRecipe& recipe) {
    float total = 0.0f;
    for (const auto& layer : recipe.layers) {
        const size_t sounds = layer.notes.empty() ? 1 : layer.notes.size();
        total +=
            static_cast<float>(layer.repeat * sounds) * std::min(layer.length, recipe.duration);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto recipes = engine::SoundRecipeBook::Parse(text, log.Label());
    Require(recipes.size() <= engine::SoundRecipeBook::kMaxRecipes);
    for (const auto& recipe : recipes) {
        Require(!recipe.layers.empty() &&
                recipe.layers.size() <= engine::SoundRecipeBook::kMaxLayers);
        Require(recipe.duration > 0.0f && recipe.duration <= engine::SoundRecipeBook::kMaxDuration);
        if (recipe.duration > kRenderSeconds || LayerSeconds(recipe) > kRenderLayerSeconds) {
            continue;
        }
        const auto clip = engine::SoundSynth::Render(recipe);
        Require(clip != nullptr);
        for (float s : clip->Samples()) {
            Require(std::isfinite(s) && std::abs(s) <= 1.0f);
        }
    }
    return 0;
}
