/*
 * Hands each component type to the registry. RenderGather picks components by exact type in its
 * own chain of branches, so a type added here also needs a branch there to reach the frame.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/AmbientLight.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Fog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterRenderComponents(TypeRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Camera>();
    registry.Register<DirectionalLight>();
    registry.Register<PointLight>();
    registry.Register<AmbientLight>();
    registry.Register<Fog>();
}

}  // namespace engine
