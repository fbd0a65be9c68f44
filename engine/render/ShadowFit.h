#pragma once
// Where the sun's shadow map lies: an orthographic box along the light, centred ahead of
// the first view and as wide as the light's shadow distance, its centre snapped to whole
// shadow-map texels so shadow edges hold still while the view turns.

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// Texels along each side of the shadow map.
inline constexpr int kShadowMapSize = 2048;

/// The light's view-projection for this frame (needs frame.sun.present and a view).
Mat4 FitShadowMap(const RenderFrame& frame, int mapSize = kShadowMapSize);

}  // namespace engine
