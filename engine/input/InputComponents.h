#pragma once
// Registers the on-screen control widgets, so scene data can name them.

namespace engine {

class TypeRegistry;

/// ControlButton, SwipeArea, ControlStick, InputModal.
void RegisterInputComponents(TypeRegistry& registry);

}  // namespace engine
