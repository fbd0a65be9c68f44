#pragma once
// Registers every component type that scene data may name: the engine's and the game's.

namespace engine {
class TypeRegistry;
}

namespace shatter {

void RegisterAllComponents(engine::TypeRegistry& types);

}  // namespace shatter
