/*
 * Registers the audio components and hands the world an engine to own, then publishes that same
 * engine as the service through which the components find it.
 */
#include "engine/audio/AudioSetup.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterAudioComponents(TypeRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

AudioEngine& InstallAudio(World& world, const AudioDesc& desc) {
    AudioEngine& engine = world.AddSystem(std::make_unique<AudioEngine>(world, desc));
    world.SetService<AudioEngine>(&engine);
    return engine;
}

}  // namespace engine
