/*
 * Binds the two colours and the intensity to the field names scene data uses.
 */
#include "engine/render/AmbientLight.h"

namespace engine {

void AmbientLight::Reflect(TypeBuilder<AmbientLight>& t) {
    t.Field("skyColor", &AmbientLight::skyColor);
    t.Field("groundColor", &AmbientLight::groundColor);
    t.Field("intensity", &AmbientLight::intensity);
}

}  // namespace engine
