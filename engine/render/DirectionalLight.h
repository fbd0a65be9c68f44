#pragma once
// Sunlight: parallel rays along its object's forward (-Z) axis, with a soft shadow map over
// the part of the set in front of the view. The renderer uses the first live one. Owned by
// its GameObject.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class DirectionalLight : public Component {
public:
    static constexpr const char* kTypeName = "DirectionalLight";
    static void Reflect(TypeBuilder<DirectionalLight>& t);

    Color color{1.0f, 0.96f, 0.9f, 1.0f};  ///< sRGB as picked
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  ///< 0 no shadow .. 1 black where fully shadowed
    float shadowDistance =
        8.0f;  ///< metres: the shadowed region's width, centred ahead of the view
    float shadowSoftness = 1.5f;  ///< blur radius, shadow-map texels
};

}  // namespace engine
