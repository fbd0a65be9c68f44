#pragma once
// A sound as mono samples, made by the synthesiser from a named recipe. Immutable once made;
// owned by the clip library and played by voices while the library lives.

#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  ///< samples per second of every clip

    /// samples: mono, -1..1 at kSampleRate.
    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    /// Seconds at pitch 1.
    float Duration() const { return static_cast<float>(samples_.size()) / kSampleRate; }

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
