#pragma once
// Light from a point, fading to nothing at its range: muzzle flashes, lamps. The game
// switches it with SetEnabled (a flash lasts a few frames). The renderer uses the
// kMaxPointLights brightest live ones near the view. Owned by its GameObject.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class PointLight : public Component {
public:
    static constexpr const char* kTypeName = "PointLight";
    static void Reflect(TypeBuilder<PointLight>& t);

    Color color{1.0f, 0.75f, 0.4f, 1.0f};  ///< sRGB as picked
    float range = 4.0f;                    ///< metres; no light beyond
    float intensity = 2.0f;
};

}  // namespace engine
