/*
 * Each enabling draws a clip name with the world's random numbers, gives it to the source and
 * starts it.
 */
#include "game/world/PlayRandomAudioClip.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

void PlayRandomAudioClip::Reflect(engine::TypeBuilder<PlayRandomAudioClip>& t) {
    t.Field("audioSource", &PlayRandomAudioClip::audioSource);
    t.Field("audioClips", &PlayRandomAudioClip::audioClips);
}

void PlayRandomAudioClip::OnEnable() {
    if (audioClips.empty()) {
        return;
    }
    engine::AudioSource* source = audioSource.Get();
    if (!source) {
        // Logged once per component, since enabling can happen many times.
        if (!reportedNoSource_) {
            reportedNoSource_ = true;
            engine::Log::ErrorF(
                "{}: PlayRandomAudioClip: field \"audioSource\" is not set; nothing plays",
                Owner().Path());
        }
        return;
    }
    // Relies on Range leaving out its upper end: three clips give 0, 1 or 2.
    const int pick = World().Rng().Range(0, static_cast<int>(audioClips.size()));
    source->clip = audioClips[static_cast<size_t>(pick)];
    source->Play();
}

}  // namespace game
