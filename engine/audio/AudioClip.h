#pragma once
// A sound as mono samples, made by the synthesiser from a named recipe. Immutable once made;
// shared (std::shared_ptr<const AudioClip>) by the clip library and the voices that play it.

#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  ///< samples per second of every clip

    /// samples: mono, -1..1 at kSampleRate.
    AudioClip(std::string name, std::vector<float> samples, bool loop)
        : name_(std::move(name)), samples_(std::move(samples)), loop_(loop) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    /// Seconds at pitch 1.
    float Duration() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    /// Made to repeat without a seam (music); sources may still loop any clip.
    bool IsSeamlessLoop() const { return loop_; }

private:
    std::string name_;
    std::vector<float> samples_;
    bool loop_;
};

}  // namespace engine
