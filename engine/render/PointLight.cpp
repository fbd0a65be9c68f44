/*
 * Binds the light's colour, range and intensity to their scene data names.
 */
#include "engine/render/PointLight.h"

namespace engine {

void PointLight::Reflect(TypeBuilder<PointLight>& t) {
    t.Field("color", &PointLight::color);
    t.Field("range", &PointLight::range);
    t.Field("intensity", &PointLight::intensity);
}

}  // namespace engine
