#pragma once
// The silent backend: plays nothing, records every play (clip, kind, source, volume, pitch,
// position, master volume) and keeps each voice "playing" for its clip's duration, so
// IsPlaying answers as a real output would. Used headless, in tests and without a sound
// device. The record keeps the latest kMaxRecords plays; once every clip and source has been
// heard, recording a play allocates nothing.

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr size_t kMaxRecords = 4096;

    explicit NullAudioBackend(int voiceCount);

    const char* Name() const override { return "null"; }
    int VoiceCount() const override { return static_cast<int>(remaining_.size()); }
    void Start(int voice, const AudioClip& clip, const VoiceParams& params,
               const PlayOrigin& origin) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;
    void SetMasterVolume(float gain) override { masterVolume_ = gain; }
    void Advance(float realSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    /// Plays in the order they started (the latest kMaxRecords): a view of the record as it is
    /// now, to be taken again after further plays.
    std::span<const PlayRecord> Records() const;
    void ClearRecords() { records_.clear(); }
    float MasterVolume() const { return masterVolume_; }
    Vec3 ListenerPosition() const { return listenerPosition_; }

private:
    struct Playing {
        float seconds = 0.0f;  ///< left to play; negative: stopped
        float pitch = 1.0f;
        bool loop = false;
    };

    /// The one stored copy of a clip name or source path, which records point into.
    std::string_view Intern(std::string_view text);

    std::vector<Playing> remaining_;
    std::vector<PlayRecord> records_;  // up to 2 * kMaxRecords, halved when full
    std::set<std::string, std::less<>> names_;
    float masterVolume_ = 1.0f;
    Vec3 listenerPosition_{0.0f};
    bool paused_ = false;
};

}  // namespace engine
