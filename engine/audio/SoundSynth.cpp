#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {
namespace {

constexpr float kSampleRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kLoopTailSeconds = 2.0f;  // sound past the end of a loop wraps to its start
constexpr float kFadeSeconds = 0.004f;    // end of every layer copy, against clicks

// A second-order filter (the cookbook low- and high-pass with Q = 1/sqrt 2).
class Biquad {
public:
    enum class Kind { LowPass, HighPass };

    Biquad() = default;
    Biquad(Kind kind, float frequency) {
        const float f = std::clamp(frequency, 10.0f, 0.45f * kSampleRate);
        const float w0 = 2.0f * std::numbers::pi_v<float> * f / kSampleRate;
        const float c = std::cos(w0);
        const float alpha = std::sin(w0) / std::numbers::sqrt2_v<float>;  // sin w0 / 2Q
        const float a0 = 1.0f + alpha;
        if (kind == Kind::LowPass) {
            b0_ = (1.0f - c) / 2.0f / a0;
            b1_ = (1.0f - c) / a0;
        } else {
            b0_ = (1.0f + c) / 2.0f / a0;
            b1_ = -(1.0f + c) / a0;
        }
        b2_ = b0_;
        a1_ = -2.0f * c / a0;
        a2_ = (1.0f - alpha) / a0;
        active_ = true;
    }

    float Process(float x) {
        if (!active_) {
            return x;
        }
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    bool active_ = false;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Fast white noise for the inner loop; seeded from the recipe's generator per copy.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

float Oscillator(SoundRecipe::Wave wave, float phase, Noise& noise) {
    switch (wave) {
        case SoundRecipe::Wave::Noise:
            return noise.Next();
        case SoundRecipe::Wave::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case SoundRecipe::Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case SoundRecipe::Wave::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case SoundRecipe::Wave::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Adds one copy of a layer (one repeat, or one note) into the mix.
void RenderCopy(const SoundRecipe::Layer& layer, float start, float frequency, float length,
                uint32_t noiseSeed, std::vector<float>& mix) {
    const auto first = static_cast<size_t>(std::lround(start * kSampleRate));
    if (first >= mix.size()) {
        return;
    }
    const size_t count =
        std::min(static_cast<size_t>(std::lround(length * kSampleRate)), mix.size() - first);
    Noise noise(noiseSeed);
    Biquad highpass =
        layer.highpass > 0.0f ? Biquad(Biquad::Kind::HighPass, layer.highpass) : Biquad();
    Biquad lowpass = layer.lowpass > 0.0f ? Biquad(Biquad::Kind::LowPass, layer.lowpass) : Biquad();
    const float sweep = layer.sweepTo > 0.0f && count > 0
                            ? std::pow(layer.sweepTo / frequency, 1.0f / static_cast<float>(count))
                            : 1.0f;
    const float attackSamples = layer.attack * kSampleRate;
    const float decayStep =
        layer.decay > 0.0f ? std::exp(-1.0f / (layer.decay * kSampleRate)) : 1.0f;
    const float fadeSamples = std::min(kFadeSeconds * kSampleRate, static_cast<float>(count));
    float phase = 0.0f;
    float f = frequency;
    float decayed = 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i);
        float envelope;
        if (t < attackSamples) {
            envelope = t / attackSamples;
        } else {
            envelope = decayed;
            decayed *= decayStep;
        }
        const float left = static_cast<float>(count - i);
        if (left < fadeSamples) {
            envelope *= left / fadeSamples;
        }
        float x = Oscillator(layer.wave, phase, noise);
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        f = std::min(f * sweep, 0.45f * kSampleRate);
        x = lowpass.Process(highpass.Process(x));
        mix[first + i] += layer.gain * envelope * x;
    }
}

}  // namespace

std::shared_ptr<const AudioClip> SoundSynth::Render(const SoundRecipe& recipe) {
    const auto clipSamples =
        std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.duration * kSampleRate)));
    const size_t tailSamples =
        recipe.loop ? static_cast<size_t>(kLoopTailSeconds * kSampleRate) : 0;
    std::vector<float> mix(clipSamples + tailSamples, 0.0f);

    std::mt19937 rng(recipe.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const SoundRecipe::Layer& layer : recipe.layers) {
        const auto playCopies = [&](float at, float frequency, float length) {
            for (int k = 0; k < layer.repeat; ++k) {
                const float delay = layer.jitter * unit(rng);
                const float pitch = 1.0f + layer.pitchJitter * (2.0f * unit(rng) - 1.0f);
                RenderCopy(layer, at + static_cast<float>(k) * layer.interval + delay,
                           frequency * pitch, length, static_cast<uint32_t>(rng()), mix);
            }
        };
        if (layer.notes.empty()) {
            playCopies(layer.start, layer.frequency, layer.length);
        } else {
            for (const SoundRecipe::Note& note : layer.notes) {
                playCopies(layer.start + note.at, note.frequency, note.length);
            }
        }
    }

    if (recipe.echoDelay > 0.0f && recipe.echoFeedback > 0.0f) {
        const auto delay = static_cast<size_t>(recipe.echoDelay * kSampleRate);
        for (size_t i = delay; i < mix.size() && delay > 0; ++i) {
            mix[i] += recipe.echoFeedback * mix[i - delay];
        }
    }
    if (recipe.drive > 0.0f) {
        for (float& x : mix) {
            x = std::tanh(x * (1.0f + recipe.drive));
        }
    }
    for (size_t i = 0; i < tailSamples; ++i) {
        mix[i % clipSamples] += mix[clipSamples + i];
    }
    mix.resize(clipSamples);
    if (!recipe.loop) {
        const size_t fade = std::min(clipSamples, static_cast<size_t>(kFadeSeconds * kSampleRate));
        for (size_t i = 0; i < fade; ++i) {
            mix[clipSamples - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    float peak = 0.0f;
    for (float x : mix) {
        peak = std::max(peak, std::abs(x));
    }
    if (peak > 1e-6f) {
        const float scale = recipe.peak / peak;
        for (float& x : mix) {
            x *= scale;
        }
    }
    return std::make_shared<const AudioClip>(recipe.name, std::move(mix));
}

}  // namespace engine
