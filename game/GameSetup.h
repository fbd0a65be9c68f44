#pragma once
// How a world is made ready for the game, in one place for the game executable, the bot and
// the tests: every component type that scene data may name, and the engine subsystems the
// game runs on, added in the order their frame phases need.

namespace engine {
class InputSystem;
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

/// Registers the engine's and the game's component types.
void RegisterAllComponents(engine::TypeRegistry& types);

struct GameSystemsDesc {
    /// No sound card, no rumble device: audio and haptics record only.
    bool headless = true;
};

/// Adds input, physics, the UI, audio, animation, effects and haptics to the world (each also
/// its service). Add the window before and the settings writer and renderer after. Returns the
/// input system, for the window to feed.
engine::InputSystem& InstallGameSystems(engine::World& world, const GameSystemsDesc& desc);

}  // namespace game
