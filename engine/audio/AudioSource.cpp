#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Reusable();
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnEnable", &AudioSource::playOnEnable);
    t.Field("spatial", &AudioSource::spatial);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("PlayOneShot", &AudioSource::PlayOneShotOperation);
}

AudioEngine* AudioSource::Engine() {
    // Enabled on a live object is enough: another component's OnEnable may play this source
    // before the source's own OnEnable has run.
    if (!IsEnabled() || !Owner().ActiveInHierarchy()) {
        return nullptr;
    }
    AudioEngine* engine = World().Service<AudioEngine>();
    if (!engine && !reportedNoEngine_) {
        reportedNoEngine_ = true;
        Log::ErrorF("AudioSource on \"{}\": the world has no AudioEngine; nothing plays",
                    Owner().Path());
    }
    return engine;
}

void AudioSource::Play() {
    AudioEngine* engine = Engine();
    if (!engine || clip.empty()) {
        return;
    }
    // Ends the previous run of the own clip so that two never overlap; one-shots play on.
    engine->Stop(voice_);
    voice_ = engine->PlayForSource(*this, clip, PlayKind::Source);
}

void AudioSource::Stop() {
    // Asks for the service directly, because Engine() returns null for a disabled or inactive
    // source and its voices would then be left running.
    if (AudioEngine* engine = World().Service<AudioEngine>()) {
        engine->StopAllOf(*this);
    }
    voice_ = {};
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale, float pitchScale) {
    if (AudioEngine* engine = Engine()) {
        // The handle is dropped: a one-shot ends by itself, through StopAllOf, or when its voice
        // is taken over.
        engine->PlayForSource(*this, clipName, PlayKind::OneShot, volumeScale, pitchScale);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioEngine* engine = World().Service<AudioEngine>();
    return engine && engine->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void AudioSource::OnReuse() {
    voice_ = {};
    reportedNoEngine_ = false;
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
