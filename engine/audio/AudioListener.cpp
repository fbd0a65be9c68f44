/*
 * Makes the most recently enabled listener the engine's current one and withdraws it on disable;
 * without an audio service both do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/World.h"

namespace engine {

void AudioListener::OnEnable() {
    if (AudioEngine* engine = World().Service<AudioEngine>()) {
        engine->SetListener(this);
    }
}

void AudioListener::OnDisable() {
    if (AudioEngine* engine = World().Service<AudioEngine>()) {
        engine->ClearListener(*this);
    }
}

}  // namespace engine
