#pragma once
// What the AudioEngine needs of a sound output: a fixed number of voice slots that each play
// one clip, a listener and a master volume. Implemented by OpenAlBackend and
// NullAudioBackend; owned by the AudioEngine. Main thread only.

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayRecord.h"
#include "engine/audio/VoiceParams.h"
#include "engine/core/Math.h"

namespace engine {

class AudioBackend {
public:
    /// Who asked for a play; the null backend records it.
    struct PlayOrigin {
        PlayKind kind = PlayKind::Source;
        std::string_view source;  ///< object path, may be empty
        double realTime = 0.0;
    };

    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    /// Number of voice slots, fixed for the backend's life.
    virtual int VoiceCount() const = 0;
    /// Starts the clip from its beginning on the slot, replacing what the slot played.
    virtual void Start(int voice, const AudioClip& clip, const VoiceParams& params,
                       const PlayOrigin& origin) = 0;
    /// Changes volume, pitch or position of a playing slot.
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    /// The listener's pose in the world (forward and up are unit vectors).
    virtual void SetListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
    /// 0..1, scales every voice.
    virtual void SetMasterVolume(float gain) = 0;
    /// Once per frame with the real seconds since the last call.
    virtual void Advance(float /*realSeconds*/) {}
    /// Paused, every playing voice holds where it is (and still counts as playing); let go,
    /// each goes on from there.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
