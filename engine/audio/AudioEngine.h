#pragma once
// The world's sound: clips made from assets/sounds.json, a fixed pool of voices played
// through OpenAL Soft (or the null backend, which records every play), the listener and the
// master volume. A subsystem of the World and its service (world.Service<AudioEngine>());
// AudioSource and AudioListener components reach it there. Main thread only; OpenAL's
// device is opened on a background worker while the start goes on (without threads: at the
// end of the first frame), taken by the first sound or frame end that finds it open (or
// needs it).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/BackgroundWorker.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/loop/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

struct AudioDesc {
    enum class Output {
        Auto,    ///< OpenAL Soft; the null backend (one log line) when there is no device
        Null,    ///< silent and recorded (headless runs, tests)
        OpenAl,  ///< OpenAL Soft or, failing that, null as with Auto
    };
    Output output = Output::Auto;
    std::string recipesFile = "sounds.json";  ///< under the world's assets folder
    int maxVoices = 32;                       ///< sounds at once; the oldest one-shot yields
};

class AudioEngine final : public Subsystem {
public:
    /// A voice started for an AudioSource; stale once the voice ends or is reused.
    struct VoiceHandle {
        int slot = -1;
        uint32_t generation = 0;
    };

    AudioEngine(World& world, const AudioDesc& desc);
    ~AudioEngine() override;

    /// 0..1, the listener's gain: scales every sound, those playing included.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    /// Plays a clip once at a world point, on no source. False when no such clip exists.
    bool PlayClipAtPoint(std::string_view clip, Vec3 point, float volume = 1.0f,
                         float pitch = 1.0f);

    /// Starts a voice for an AudioSource: its own clip (kind Source) or a one-shot. Volume,
    /// pitch, looping and position follow the source's fields every frame while it lives,
    /// times volumeScale and pitchScale. An empty handle when the clip does not exist (logged
    /// once per name).
    VoiceHandle PlayForSource(AudioSource& source, std::string_view clip, PlayKind kind,
                              float volumeScale = 1.0f, float pitchScale = 1.0f);
    void Stop(VoiceHandle voice);
    /// Stops every voice of the source (its clip and its one-shots).
    void StopAllOf(const AudioSource& source);
    /// True while the voice plays (or waits for its clip to finish rendering).
    bool IsPlaying(VoiceHandle voice) const;

    /// The listener whose pose the output hears from (the last one enabled).
    void SetListener(AudioListener* listener);
    void ClearListener(const AudioListener& listener);

    ClipLibrary& Clips() { return *clips_; }
    /// These two wait for the output to be open.
    const char* OutputName();
    /// The null output's record of plays; null while a real device plays.
    NullAudioBackend* Recorder();

    /// In the background every sound holds where it is, and goes on when the game comes back.
    bool IsPaused() const { return paused_; }

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnShutdown() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Voice {
        uint32_t generation = 0;
        bool active = false;
        const AudioClip* clip = nullptr;  // null while the clip is still rendering
        const std::string* waitingFor = nullptr;
        PlayKind kind = PlayKind::Source;
        WeakRef<AudioSource> owner;
        bool hasOwner = false;
        float volumeScale = 1.0f;
        float pitchScale = 1.0f;
        VoiceParams params;
        uint64_t order = 0;  // start order, for choosing a voice to take over
    };

    /// The output once open; null while it is still opening, unless wait.
    AudioBackend* Output(bool wait);
    /// Plays through backend, or silently (recorded) when it is null.
    void UseOutput(std::unique_ptr<AudioBackend> backend);
    int FreeSlot();
    /// `shape` carries the owner and the scales; params are what the voice starts with.
    VoiceHandle StartVoice(std::string_view clip, const Voice& shape, const VoiceParams& params,
                           std::string_view who);
    void Begin(int slot);
    /// The params a voice should have now (from its source, when it has one).
    VoiceParams CurrentParams(const Voice& voice) const;
    void Release(int slot);

    World& world_;
    std::unique_ptr<ClipLibrary> clips_;
    // The opener's until opening_ has finished: the device, or why there is none.
    Result<std::unique_ptr<AudioBackend>> opened_ = Error{"the output is still opening"};
    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* recorder_ = nullptr;
    int maxVoices_ = 0;
    std::vector<Voice> voices_;
    WeakRef<AudioListener> listener_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    uint64_t nextOrder_ = 1;
    std::vector<std::string> reportedUnknown_;
    std::string ownerPath_;  // the playing source's path for the recorder, storage reused
    BackgroundWorker::Ticket opening_ = 0;     // the device's opening, until the output is taken
    BackgroundWorker opener_{"audio device"};  // last: stopped before what it fills goes
};

}  // namespace engine
