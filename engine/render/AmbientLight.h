#pragma once
// The light of the whole set that comes from no one lamp: a sky colour from above and a
// ground colour from below, blended by each surface's facing; glass reflects them too. The
// renderer uses the first live one (a dim grey without). Owned by its GameObject.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class AmbientLight : public Component {
public:
    static constexpr const char* kTypeName = "AmbientLight";
    static void Reflect(TypeBuilder<AmbientLight>& t);

    Color skyColor{0.55f, 0.6f, 0.7f, 1.0f};      ///< sRGB as picked, light from above
    Color groundColor{0.25f, 0.22f, 0.2f, 1.0f};  ///< sRGB as picked, light from below
    float intensity = 0.5f;
};

}  // namespace engine
