#pragma once
// Registers every component type of the game with the type registry.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGameComponents(engine::TypeRegistry& types);

}  // namespace game
