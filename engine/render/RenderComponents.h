#pragma once
// Registers the render components (MeshRenderer, Camera, DirectionalLight, PointLight,
// AmbientLight, Fog) so scene data can name them.

namespace engine {

class TypeRegistry;

void RegisterRenderComponents(TypeRegistry& registry);

}  // namespace engine
