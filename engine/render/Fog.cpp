/*
 * Binds the fog's colour and density to their scene data keys.
 */
#include "engine/render/Fog.h"

namespace engine {

void Fog::Reflect(TypeBuilder<Fog>& t) {
    t.Field("color", &Fog::color);
    t.Field("density", &Fog::density);
}

}  // namespace engine
