#pragma once
// Renders a SoundRecipe into an AudioClip: oscillators and noise under envelopes, biquad
// filters, echo, saturation, loop folding and normalising. Render does it at once; a
// SoundSynth object does it in steps of bounded work, so that a long clip (music) can be
// made on the clip library's background worker without holding a frame in a build without
// threads. Pure: one object per clip, on any one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    /// Samples of work one Step does by default (about half a millisecond on the desktop).
    static constexpr std::size_t kStepSamples = 16384;

    /// The same recipe always gives the same samples (draws come from recipe.seed), whether
    /// rendered at once or in steps of any size.
    static std::shared_ptr<const AudioClip> Render(const SoundRecipe& recipe);

    explicit SoundSynth(SoundRecipe recipe);
    ~SoundSynth();
    SoundSynth(const SoundSynth&) = delete;
    SoundSynth& operator=(const SoundSynth&) = delete;

    /// Does up to `samples` samples of work; true once the clip is complete.
    bool Step(std::size_t samples = kStepSamples);
    /// The complete clip (after Step returned true); the synth is spent.
    std::shared_ptr<const AudioClip> TakeClip();

private:
    enum class Stage { Layers, Echo, Drive, FoldTail, Peak, Scale, Done };

    // One copy of a layer (one repeat, or one note), planned before any is rendered.
    struct Copy {
        std::size_t layer;
        float start;
        float frequency;
        float length;
        std::uint32_t noiseSeed;
    };

    // A copy part-way through being added into the mix.
    struct CopyRun;

    void Plan();
    /// Adds up to `samples` samples of the current copy; returns the samples done.
    std::size_t RunCopy(std::size_t samples);
    void BeginCopy();
    void TrimAndFade();
    void EndStage();

    SoundRecipe recipe_;
    std::size_t clipSamples_ = 0;
    std::size_t tailSamples_ = 0;
    std::vector<float> mix_;  // made at the first step
    std::vector<Copy> copies_;
    std::size_t nextCopy_ = 0;
    std::unique_ptr<CopyRun> run_;  // the copy being rendered; null between copies
    Stage stage_ = Stage::Layers;
    std::size_t at_ = 0;  // the next sample of the stage
    float peak_ = 0.0f;
};

}  // namespace engine
