/*
 * Plays short clips on the AudioSource found at start, with the click sound going through the same
 * path as the clips of other components. A missing source is logged once at start, and later calls
 * then do nothing.
 */
#include "game/state/SoundManager.h"

#include "engine/core/Log.h"

namespace game {

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
    t.Field("clickSound", &SoundManager::clickSound);
    t.Operation("PlayClickSound", &SoundManager::PlayClickSound);
    t.Operation("PlayOneShotSound", &SoundManager::PlayOneShotSound);
}

void SoundManager::OnStart() {
    // A living instance keeps its place; a destroyed one reads as unset and is replaced.
    if (!instance) {
        instance.Reset(this);
    }
    audioSource_.Reset(GetComponent<engine::AudioSource>());
    if (!audioSource_) {
        engine::Log::ErrorF(
            "{}: SoundManager needs an AudioSource on its object; sounds are "
            "skipped",
            Owner().Path());
    }
}

void SoundManager::PlayClickSound() {
    PlayOneShotSound(clickSound);
}

void SoundManager::PlayOneShotSound(const std::string& clip) {
    if (engine::AudioSource* source = audioSource_.Get()) {
        source->PlayOneShot(clip);
    }
}

}  // namespace game
