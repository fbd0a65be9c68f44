#include "engine/render/ShadowFit.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 FitShadowMap(const RenderFrame& frame, int mapSize) {
    const RenderFrame::View& view = frame.views.front();
    const float radius = frame.sun.shadowDistance * 0.5f;
    const Vec3 center = view.position + view.forward * radius;
    const Vec3 toLight = -frame.sun.direction;
    const Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Casters behind the box (a tall shelf between the light and the set) still throw
    // their shadow in: the box reaches well back towards the light.
    const float reach = radius + 30.0f;
    Mat4 lightView = glm::lookAt(Vec3(0.0f), -toLight, up);
    Vec3 centerInLight = Vec3(lightView * Vec4(center, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    centerInLight.x = std::floor(centerInLight.x / texel) * texel;
    centerInLight.y = std::floor(centerInLight.y / texel) * texel;
    const Mat4 projection =
        glm::ortho(centerInLight.x - radius, centerInLight.x + radius, centerInLight.y - radius,
                   centerInLight.y + radius, -centerInLight.z - reach, -centerInLight.z + radius);
    return projection * lightView;
}

}  // namespace engine
