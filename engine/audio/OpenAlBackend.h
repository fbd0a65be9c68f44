#pragma once
// Sound output through OpenAL Soft: one AL source per voice slot, one AL buffer per clip
// (uploaded at its first play), the listener's gain as the master volume. Created by the
// AudioEngine; Open returns null when there is no output device.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    /// Opens the default device with up to maxVoices sources; an error when no device or
    /// context can be had.
    static Result<std::unique_ptr<OpenAlBackend>> Open(int maxVoices);
    ~OpenAlBackend() override;

    const char* Name() const override { return "OpenAL"; }
    int VoiceCount() const override { return static_cast<int>(sources_.size()); }
    void Start(int voice, const AudioClip& clip, const VoiceParams& params,
               const PlayOrigin& origin) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;
    void SetMasterVolume(float gain) override;
    void SetPaused(bool paused) override;

private:
    OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context);
    unsigned BufferFor(const AudioClip& clip);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::vector<unsigned> sources_;
    std::vector<unsigned> paused_;  // the sources SetPaused(true) held
    std::unordered_map<const AudioClip*, unsigned> buffers_;
    std::vector<int16_t> upload_;  // conversion scratch, kept between uploads
};

}  // namespace engine
