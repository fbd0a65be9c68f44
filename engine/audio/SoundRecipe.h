#pragma once
// How one named sound is made: layers of noise or tones with envelopes and filters, mixed,
// shaped and normalised. Parsed from assets/sounds.json by SoundRecipeBook, rendered by
// SoundSynth.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SoundRecipe {
    enum class Wave { Noise, Sine, Square, Triangle, Saw };

    /// One note of a layer: the layer's sound started at `at` seconds, at `frequency` Hz, for
    /// `length` seconds.
    struct Note {
        float at = 0.0f;
        float frequency = 440.0f;
        float length = 0.5f;
    };

    struct Layer {
        Wave wave = Wave::Sine;
        float start = 0.0f;        ///< seconds into the clip
        float length = 0.1f;       ///< seconds the layer sounds (per repeat or note: see notes)
        float frequency = 440.0f;  ///< Hz; ignored by noise
        float sweepTo = 0.0f;      ///< Hz reached at the end of the layer (exponential); 0: none
        float attack = 0.002f;     ///< seconds of linear rise
        float decay = 0.0f;        ///< exponential decay time constant, seconds; 0: held
        float gain = 1.0f;
        float highpass = 0.0f;     ///< Hz, 0: off
        float lowpass = 0.0f;      ///< Hz, 0: off
        int repeat = 1;            ///< copies of the layer
        float interval = 0.0f;     ///< seconds between copies
        float jitter = 0.0f;       ///< up to this many seconds of random delay per copy
        float pitchJitter = 0.0f;  ///< up to this fraction of random pitch change per copy
        std::vector<Note> notes;   ///< when set, the layer plays once per note instead
    };

    std::string name;
    float duration = 1.0f;      ///< seconds
    bool loop = false;          ///< fold the tail over the start so the clip repeats seamlessly
    float peak = 0.8f;          ///< the loudest sample after normalising, 0..1
    float drive = 0.0f;         ///< soft saturation before normalising; 0: clean
    float echoDelay = 0.0f;     ///< seconds; 0: no echo
    float echoFeedback = 0.0f;  ///< 0..0.9
    uint32_t seed = 1;          ///< noise and jitter draws (from the name: the same every run)
    std::vector<Layer> layers;
};

}  // namespace engine
