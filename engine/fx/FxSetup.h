#pragma once
// Wiring of the effects library into a world: its component types and its subsystem.

namespace engine {

class FxSystem;
class TypeRegistry;
class World;

/// Registers ParticleSystem.
void RegisterFxComponents(TypeRegistry& registry);

/// Adds an FxSystem to the world as subsystem and service (owned by the world); returns it.
FxSystem& InstallFx(World& world);

}  // namespace engine
