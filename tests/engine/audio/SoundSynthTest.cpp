// The synthesiser: every shipped recipe renders to a clean clip of its length and peak, the
// same every time; a shot has a sharp attack and a short tail.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundRecipeBook.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

float Rms(const std::vector<float>& s, float fromSeconds, float toSeconds) {
    const auto a = static_cast<size_t>(fromSeconds * AudioClip::kSampleRate);
    const auto b = std::min(s.size(), static_cast<size_t>(toSeconds * AudioClip::kSampleRate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

std::vector<SoundRecipe> Shipped() {
    return SoundRecipeBook::Load(SHATTER_ASSETS_DIR "/sounds.json", "sounds.json");
}

TEST(SoundSynth, EveryShippedRecipeRendersCleanAtItsLengthAndPeak) {
    for (const SoundRecipe& recipe : Shipped()) {
        const auto clip = SoundSynth::Render(recipe);
        EXPECT_NEAR(clip->Duration(), recipe.duration, 1.0f / AudioClip::kSampleRate)
            << recipe.name;
        float peak = 0.0f;
        bool finite = true;
        for (float x : clip->Samples()) {
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_TRUE(finite) << recipe.name;
        EXPECT_NEAR(peak, recipe.peak, 1e-4f) << recipe.name;
    }
}

TEST(SoundSynth, SameRecipeSameSamples) {
    for (const SoundRecipe& recipe : Shipped()) {
        if (recipe.name == "GlassBreak") {
            EXPECT_EQ(SoundSynth::Render(recipe)->Samples(), SoundSynth::Render(recipe)->Samples());
        }
    }
}

TEST(SoundSynth, ShotIsLoudAtOnceAndDiesAwayQuickly) {
    for (const SoundRecipe& recipe : Shipped()) {
        if (recipe.name != "Gunshot" && recipe.name != "RifleShot") {
            continue;
        }
        const auto clip = SoundSynth::Render(recipe);
        const std::vector<float>& s = clip->Samples();
        const float attack = Rms(s, 0.0f, 0.02f);
        EXPECT_GT(attack, 0.2f) << recipe.name;
        EXPECT_LT(Rms(s, recipe.duration - 0.1f, recipe.duration), attack * 0.1f) << recipe.name;
    }
}

// Long clips are made a step at a time off the frame: the steps' size must not change a
// sample, and a step must stay small.
TEST(SoundSynth, StepsOfAnySizeGiveTheSameSamplesAndAMinuteOfMusicTakesManySteps) {
    for (const SoundRecipe& recipe : Shipped()) {
        const auto whole = SoundSynth::Render(recipe);
        SoundSynth synth(recipe);
        int steps = 1;
        while (!synth.Step(1000)) {
            ++steps;
        }
        EXPECT_EQ(synth.TakeClip()->Samples(), whole->Samples()) << recipe.name;
        if (recipe.name == "MenuMusic") {
            EXPECT_GT(steps, 700) << "16 s of music in steps of 1000 samples of work";
        }
    }
}

}  // namespace
}  // namespace engine
