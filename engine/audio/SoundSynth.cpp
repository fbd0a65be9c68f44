/*
 * Builds a clip in one float buffer: the planned copies of the layers are added into it, then
 * whole-buffer passes rework it in place. The constructor plans the copies; Step works through the
 * stages on a sample budget and keeps its position in members, so that a call can stop inside a
 * copy or a pass and the next one resumes there. BeginCopy sets up one copy, RunCopy renders a
 * slice of it, and EndStage picks the next stage. TakeClip belongs after Step has returned true,
 * since it moves the buffer out.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
        // Keeps w0 at or below 0.9 pi, short of half the sample rate, where sin w0 and with it
        // alpha would reach zero.
        const float f = std::clamp(frequency, 10.0f, 0.45f * kSampleRate);
        const float w0 = 2.0f * std::numbers::pi_v<float> * f / kSampleRate;
        const float c = std::cos(w0);
        const float alpha = std::sin(w0) / std::numbers::sqrt2_v<float>;  // sin w0 / 2Q
        const float a0 = 1.0f + alpha;
        if (kind == Kind::LowPass) {
            // All coefficients are divided by a0 here, so Process needs no division. A constant
            // input passes the low-pass at gain 1; in the high-pass branch b0 + b1 + b2 is 0,
            // which removes it.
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
        // A default-built filter is a plain wire, which lets a layer without a cutoff run the same
        // code.
        if (!active_) {
            return x;
        }
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value must be moved on before the newer one overwrites it.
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
    // A xorshift state of zero would stay zero for good, so the lowest bit is forced on; seeds 6
    // and 7 therefore give the same noise.
    explicit Noise(uint32_t seed) : state_(seed | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to about -1..1: a state of 2^31 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// `phase` is the position in the cycle, from 0 up to 1, not radians. The triangle starts at its
// top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. Only the noise wave draws from the
// generator, and it ignores the phase.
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

// Runs pass(i) over the samples from `at` towards `end`, as many as `left` allows, and moves
// both on; true once `at` has reached `end`.
template <class Pass>
bool Advance(std::size_t& at, std::size_t end, std::size_t& left, Pass pass) {
    const std::size_t to = std::min(end, at + left);
    for (std::size_t i = at; i < to; ++i) {
        pass(i);
    }
    left -= to - at;
    at = to;
    return at == end;
}

}  // namespace

// A copy of a layer part-way through being added into the mix: the loop state of one copy.
struct SoundSynth::CopyRun {
    // Refers into recipe_.layers, so that vector must not change while a copy is running.
    const SoundRecipe::Layer& layer;
    std::size_t first;  // its first sample in the mix
    std::size_t count;  // samples it adds
    std::size_t done = 0;
    Noise noise;
    Biquad highpass;
    Biquad lowpass;
    float sweep;
    float attackSamples;
    float decayStep;
    float fadeSamples;
    float phase = 0.0f;
    float f;
    // Decay level, which starts to fall only after the attack is over.
    float decayed = 1.0f;
};

std::shared_ptr<const AudioClip> SoundSynth::Render(const SoundRecipe& recipe) {
    SoundSynth synth(recipe);
    while (!synth.Step(std::numeric_limits<std::size_t>::max())) {
    }
    return synth.TakeClip();
}

SoundSynth::SoundSynth(SoundRecipe recipe) : recipe_(std::move(recipe)) {
    // At least one sample: folding the tail takes indexes modulo this count, and Step takes an
    // empty mix to mean not yet allocated.
    clipSamples_ =
        std::max<size_t>(1, static_cast<size_t>(std::lround(recipe_.duration * kSampleRate)));
    tailSamples_ = recipe_.loop ? static_cast<size_t>(kLoopTailSeconds * kSampleRate) : 0;
    Plan();
}

// Defined here because destroying the unique_ptr needs the complete CopyRun, which the header only
// declares.
SoundSynth::~SoundSynth() = default;

// Every random draw happens here, in the order of layers and copies, so the clip does not
// depend on how its rendering is divided into steps.
void SoundSynth::Plan() {
    std::mt19937 rng(recipe_.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t l = 0; l < recipe_.layers.size(); ++l) {
        const SoundRecipe::Layer& layer = recipe_.layers[l];
        const auto playCopies = [&](float at, float frequency, float length) {
            for (int k = 0; k < layer.repeat; ++k) {
                // Both draws are made even when the jitters are 0, so turning a jitter on or off
                // does not shift the draws of later copies.
                const float delay = layer.jitter * unit(rng);
                // The factor is spread evenly around 1: a pitchJitter of 0.1 gives 0.9 to 1.1.
                const float pitch = 1.0f + layer.pitchJitter * (2.0f * unit(rng) - 1.0f);
                copies_.push_back({l, at + static_cast<float>(k) * layer.interval + delay,
                                   frequency * pitch, length, static_cast<uint32_t>(rng())});
            }
        };
        if (layer.notes.empty()) {
            playCopies(layer.start, layer.frequency, layer.length);
        } else {
            for (const SoundRecipe::Note& note : layer.notes) {
                // A note replaces the layer's frequency and length but is offset by its start;
                // envelope, filters and sweep target stay shared. Four notes with a repeat of 2
                // make eight copies.
                playCopies(layer.start + note.at, note.frequency, note.length);
            }
        }
    }
}

bool SoundSynth::Step(std::size_t samples) {
    // Allocating here keeps the constructor light; the zeros matter because copies are added to
    // what is there.
    if (stage_ == Stage::Layers && mix_.empty()) {
        mix_.assign(clipSamples_ + tailSamples_, 0.0f);
    }
    std::size_t left = samples;
    while (stage_ != Stage::Done && left > 0) {
        switch (stage_) {
            case Stage::Layers:
                if (run_) {
                    left -= RunCopy(left);
                } else if (nextCopy_ < copies_.size()) {
                    // Setting up a copy or changing stage costs nothing from the budget; the loop
                    // comes round again to do the work.
                    BeginCopy();
                } else {
                    EndStage();
                }
                break;
            case Stage::Echo: {
                const auto delay = static_cast<size_t>(recipe_.echoDelay * kSampleRate);
                at_ = std::max(at_, delay);
                const float feedback = recipe_.echoFeedback;
                // Runs upwards over samples that already carry their own echo, so one delay line
                // gives a whole series: with a feedback of 0.5 an impulse returns at 0.5, 0.25,
                // 0.125.
                if (Advance(at_, mix_.size(), left,
                            [&](size_t i) { mix_[i] += feedback * mix_[i - delay]; })) {
                    EndStage();
                }
                break;
            }
            case Stage::Drive: {
                // The added 1 makes this a gain that grows from unity; tanh then holds the result
                // within -1..1.
                const float drive = 1.0f + recipe_.drive;
                if (Advance(at_, mix_.size(), left,
                            [&](size_t i) { mix_[i] = std::tanh(mix_[i] * drive); })) {
                    EndStage();
                }
                break;
            }
            case Stage::FoldTail:
                // The modulo serves clips shorter than the tail: in a 0.5 s loop the 2 s tail goes
                // round four times. Without a loop the tail is empty and this stage ends at once.
                if (Advance(at_, tailSamples_, left,
                            [&](size_t i) { mix_[i % clipSamples_] += mix_[clipSamples_ + i]; })) {
                    TrimAndFade();
                    EndStage();
                }
                break;
            case Stage::Peak:
                // Measured after trimming and fading, so only samples that stay in the clip count.
                if (Advance(at_, mix_.size(), left,
                            [&](size_t i) { peak_ = std::max(peak_, std::abs(mix_[i])); })) {
                    EndStage();
                }
                break;
            case Stage::Scale: {
                // A mix peaking at 0.5 with a wanted peak of 0.8 is scaled by 1.6. EndStage enters
                // this stage only with a peak above 1e-6, so the division holds.
                const float scale = recipe_.peak / peak_;
                if (Advance(at_, mix_.size(), left, [&](size_t i) { mix_[i] *= scale; })) {
                    EndStage();
                }
                break;
            }
            case Stage::Done:
                break;
        }
    }
    return stage_ == Stage::Done;
}

// The tail is folded in: the clip gets its length, and a clip that does not loop fades out.
void SoundSynth::TrimAndFade() {
    mix_.resize(clipSamples_);
    if (!recipe_.loop) {
        const size_t fade = std::min(clipSamples_, static_cast<size_t>(kFadeSeconds * kSampleRate));
        for (size_t i = 0; i < fade; ++i) {
            // Counts back from the end: the last sample is multiplied by 0, the one before it by 1
            // / fade. A loop skips this, as its end must run on into its start.
            mix_[clipSamples_ - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
}

std::shared_ptr<const AudioClip> SoundSynth::TakeClip() {
    return std::make_shared<const AudioClip>(recipe_.name, std::move(mix_));
}

void SoundSynth::BeginCopy() {
    const Copy& copy = copies_[nextCopy_++];
    const SoundRecipe::Layer& layer = recipe_.layers[copy.layer];
    const auto first = static_cast<size_t>(std::lround(copy.start * kSampleRate));
    // A copy that starts past the end is dropped; run_ stays null, so Step moves on to the next
    // one.
    if (first >= mix_.size()) {
        return;
    }
    // Cut to what is left of the mix, tail included, so RunCopy can write without a bounds check.
    const size_t count =
        std::min(static_cast<size_t>(std::lround(copy.length * kSampleRate)), mix_.size() - first);
    const float frequency = copy.frequency;
    run_.reset(new CopyRun{
        .layer = layer,
        .first = first,
        .count = count,
        .noise = Noise(copy.noiseSeed),
        .highpass =
            layer.highpass > 0.0f ? Biquad(Biquad::Kind::HighPass, layer.highpass) : Biquad(),
        .lowpass = layer.lowpass > 0.0f ? Biquad(Biquad::Kind::LowPass, layer.lowpass) : Biquad(),
        .sweep = layer.sweepTo > 0.0f && count > 0
                     ? std::pow(layer.sweepTo / frequency, 1.0f / static_cast<float>(count))
                     : 1.0f,
        .attackSamples = layer.attack * kSampleRate,
        .decayStep = layer.decay > 0.0f ? std::exp(-1.0f / (layer.decay * kSampleRate)) : 1.0f,
        .fadeSamples = std::min(kFadeSeconds * kSampleRate, static_cast<float>(count)),
        .f = frequency,
    });
}

std::size_t SoundSynth::RunCopy(std::size_t samples) {
    CopyRun& r = *run_;
    const SoundRecipe::Layer& layer = r.layer;
    const std::size_t from = r.done;
    const std::size_t to = from + std::min(samples, r.count - from);
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i);
        float envelope;
        // With an attack of 0 this is false from the first sample on, so there is no division by
        // zero.
        if (t < r.attackSamples) {
            envelope = t / r.attackSamples;
        } else {
            envelope = r.decayed;
            r.decayed *= r.decayStep;
        }
        const float left = static_cast<float>(r.count - i);
        // The fade is laid over attack and decay alike; the last sample keeps 1 / fadeSamples of
        // its level.
        if (left < r.fadeSamples) {
            envelope *= left / r.fadeSamples;
        }
        float x = Oscillator(layer.wave, r.phase, r.noise);
        r.phase += r.f / kSampleRate;
        // Wrapping keeps the phase within one cycle, as Oscillator expects, and stops float
        // precision from wearing away over a long copy.
        r.phase -= std::floor(r.phase);
        // Holds a rising sweep below half the sample rate.
        r.f = std::min(r.f * r.sweep, 0.45f * kSampleRate);
        x = r.lowpass.Process(r.highpass.Process(x));
        mix_[r.first + i] += layer.gain * envelope * x;
    }
    r.done = to;
    if (r.done == r.count) {
        // `r` and `layer` must not be used after this: the run is destroyed, so the return value
        // comes from locals.
        run_.reset();
    }
    return to - from;
}

// The stages after the layers, each only when the recipe asks for it.
void SoundSynth::EndStage() {
    // Each stage starts at the first sample of the mix.
    at_ = 0;
    // A delay shorter than one sample is treated as no echo, since it would add each sample to
    // itself.
    const bool echo = recipe_.echoDelay > 0.0f && recipe_.echoFeedback > 0.0f &&
                      static_cast<size_t>(recipe_.echoDelay * kSampleRate) > 0;
    switch (stage_) {
        case Stage::Layers:
            // FoldTail is never skipped, even without a loop, because the trimming and the closing
            // fade hang on its end.
            stage_ = echo ? Stage::Echo : recipe_.drive > 0.0f ? Stage::Drive : Stage::FoldTail;
            break;
        case Stage::Echo:
            stage_ = recipe_.drive > 0.0f ? Stage::Drive : Stage::FoldTail;
            break;
        case Stage::Drive:
            stage_ = Stage::FoldTail;
            break;
        case Stage::FoldTail:
            stage_ = Stage::Peak;
            break;
        case Stage::Peak:
            // A practically silent mix skips scaling, which would divide by almost zero, and is
            // finished as it is.
            stage_ = peak_ > 1e-6f ? Stage::Scale : Stage::Done;
            break;
        case Stage::Scale:
        case Stage::Done:
            stage_ = Stage::Done;
            break;
    }
}

}  // namespace engine
