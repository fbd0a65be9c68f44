#pragma once
// Wiring of the audio library into a world: its component types and its subsystem.

#include "engine/audio/AudioEngine.h"

namespace engine {

class TypeRegistry;
class World;

/// Registers AudioSource and AudioListener.
void RegisterAudioComponents(TypeRegistry& registry);

/// Adds an AudioEngine to the world as subsystem and service; returns it (owned by the world).
AudioEngine& InstallAudio(World& world, const AudioDesc& desc = {});

}  // namespace engine
