#pragma once
// Registers every UI component type of the engine, so scene data can name them.

namespace engine {

class TypeRegistry;

/// Canvas, UiRect, Label, UiImage, Button, Slider, Toggle, PopAnimation.
void RegisterUiComponents(TypeRegistry& registry);

}  // namespace engine
