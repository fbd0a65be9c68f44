// The clip library: long clips are made on the background worker, off the frame, and come
// out the same as made at once, with threads or in main-thread steps.

#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/SoundRecipeBook.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

std::vector<SoundRecipe> Shipped() {
    return SoundRecipeBook::Load(SHATTER_ASSETS_DIR "/sounds.json", "sounds.json");
}

TEST(ClipLibrary, EveryClipMadeInTheBackgroundMatchesTheOneMadeAtOnce) {
    ClipLibrary clips(Shipped(), 0.0f);
    if (BackgroundWorker::DefaultMode() == BackgroundWorker::Mode::MainThread) {
        // Nothing is made before the frames give the worker time, and a frame's share is
        // a step, not a whole clip of music.
        EXPECT_EQ(clips.Find("UIClick"), nullptr);
        for (int frame = 0; frame < 40; ++frame) {
            BackgroundWorker::RunSlices(std::chrono::microseconds(0));
            clips.CollectFinished();
        }
        EXPECT_NE(clips.Find("UIClick"), nullptr) << "short effects come first";
        EXPECT_EQ(clips.Find("MenuMusic"), nullptr);
    }
    clips.WaitUntilReady();
    for (const SoundRecipe& recipe : Shipped()) {
        const AudioClip* clip = clips.Find(recipe.name);
        ASSERT_NE(clip, nullptr) << recipe.name;
        EXPECT_EQ(clip->Samples(), SoundSynth::Render(recipe)->Samples()) << recipe.name;
    }
}

TEST(ClipLibrary, ALibraryGoneWhileItsMusicIsMadeStopsCleanly) {
    ClipLibrary clips(Shipped(), 0.0f);
    BackgroundWorker::RunSlices(std::chrono::microseconds(0));
}

}  // namespace
}  // namespace engine
