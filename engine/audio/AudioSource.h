#pragma once
// A component that plays sounds from its object: its own clip (Play, Stop; optionally on
// enable and looping) and any number of overlapping one-shots. Clips are named by their
// recipe in assets/sounds.json. Voices are the AudioEngine's; disabling the source stops them.

#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class AudioSource final : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";

    std::string clip;           ///< recipe name of the source's own clip
    bool loop = false;          ///< the own clip repeats until stopped
    float volume = 1.0f;        ///< 0..1; followed live by what plays
    float pitch = 1.0f;         ///< speed factor; followed live
    bool playOnEnable = false;  ///< Play() each time the source is enabled
    bool spatial = false;       ///< sounds at the object's position rather than at the listener

    static void Reflect(TypeBuilder<AudioSource>& t);

    /// Starts the own clip from its beginning (restarting it when it plays).
    void Play();
    /// Stops the own clip and every one-shot of this source.
    void Stop();
    /// Plays a clip once, overlapping whatever the source plays; volumeScale and pitchScale
    /// multiply the source's volume and pitch for this play only (a breaking bottle varies
    /// its pitch a little so no two sound alike).
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f, float pitchScale = 1.0f);
    /// The own clip is playing.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    /// No voice of the last use.
    void OnReuse() override;

private:
    void PlayOneShotOperation(std::string clipName) { PlayOneShot(clipName); }
    /// The engine when the source may play now; null (logged once) without one.
    AudioEngine* Engine();

    AudioEngine::VoiceHandle voice_;
    bool reportedNoEngine_ = false;
};

}  // namespace engine
