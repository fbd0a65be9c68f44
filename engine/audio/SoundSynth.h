#pragma once
// Renders a SoundRecipe into an AudioClip: oscillators and noise under envelopes, biquad
// filters, echo, saturation, loop folding and normalising. Pure and thread-safe: long clips
// (music) are rendered on the clip library's worker thread.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    /// The same recipe always gives the same samples (draws come from recipe.seed).
    static std::shared_ptr<const AudioClip> Render(const SoundRecipe& recipe);
};

}  // namespace engine
