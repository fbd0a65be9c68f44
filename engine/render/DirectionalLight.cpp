/*
 * Binds the light's colour, intensity and shadow settings straight to its public members; the
 * strings are the scene data keys, so renaming one breaks existing scenes.
 */
#include "engine/render/DirectionalLight.h"

namespace engine {

void DirectionalLight::Reflect(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color);
    t.Field("intensity", &DirectionalLight::intensity);
    t.Field("shadows", &DirectionalLight::shadows);
    t.Field("shadowStrength", &DirectionalLight::shadowStrength);
    t.Field("shadowDistance", &DirectionalLight::shadowDistance);
    t.Field("shadowSoftness", &DirectionalLight::shadowSoftness);
}

}  // namespace engine
