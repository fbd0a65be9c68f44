#pragma once
// Air between the view and the set: distant surfaces fade towards the fog colour, which
// gives a set depth. The renderer uses the first live one (none: clear air). Owned by its
// GameObject.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class Fog : public Component {
public:
    static constexpr const char* kTypeName = "Fog";
    static void Reflect(TypeBuilder<Fog>& t);

    Color color{0.1f, 0.1f, 0.12f, 1.0f};  ///< sRGB as picked
    float density = 0.05f;  ///< per metre: visibility falls as exp(-(density × distance)²)
};

}  // namespace engine
