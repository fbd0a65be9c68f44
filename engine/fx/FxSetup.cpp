/*
 * Registers the particle component type, and adds the effects subsystem to a world, publishing
 * that same instance as its service.
 */
#include "engine/fx/FxSetup.h"

#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterFxComponents(TypeRegistry& registry) {
    registry.Register<ParticleSystem>();
}

FxSystem& InstallFx(World& world) {
    FxSystem& fx = world.AddSystem(std::make_unique<FxSystem>());
    world.SetService<FxSystem>(&fx);
    return fx;
}

}  // namespace engine
