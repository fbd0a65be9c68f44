#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FieldError.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Field("depth", &Camera::depth);
    t.Field("clear", &Camera::clear);
    t.Field("clearColor", &Camera::clearColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Operation("SetFieldOfView", &Camera::SetFieldOfView);
}

void Camera::OnCreate() {
    if (clear == "color") {
        clearMode_ = Clear::Color;
    } else if (clear == "depth") {
        clearMode_ = Clear::Depth;
    } else if (clear == "sky") {
        clearMode_ = Clear::Sky;
    } else if (clear == "none") {
        clearMode_ = Clear::None;
    } else {
        LogFieldError(*this, "clear",
                      "expected \"color\", \"sky\", \"depth\" or \"none\"; \"color\" used");
        clearMode_ = Clear::Color;
    }
    // Negated so that a NaN plane fails too; both planes are replaced together, because a valid
    // one may not fit the other's default.
    if (!(nearClip > 0.0f && farClip > nearClip)) {
        LogFieldError(*this, "nearClip", "needs 0 < nearClip < farClip; 0.05 and 500 used");
        nearClip = 0.05f;
        farClip = 500.0f;
    }
}

Camera* Camera::Main(const engine::World& world) {
    if (GameObject* tagged = world.FindWithTag("MainCamera")) {
        // A tagged object without a live camera falls through to the general search.
        if (Camera* camera = tagged->GetComponent<Camera>(); camera && camera->IsLive()) {
            return camera;
        }
    }
    return world.FindFirstActive<Camera>();
}

Mat4 Camera::ViewFromWorld(const Mat4& cameraWorld) {
    const Vec3 position(cameraWorld[3]);
    const Vec3 forward = -glm::normalize(Vec3(cameraWorld[2]));
    return glm::lookAt(position, position + forward, glm::normalize(Vec3(cameraWorld[1])));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Clamped on use because scene data and SetFieldOfView write the field unchecked; towards 180°
    // the half-angle's tangent grows without bound.
    const float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    // The projection divides by the aspect, so zero, negative or NaN becomes 1.
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Mat4 Camera::DrawnProjectionMatrix(float aspect) const {
    const Mat4 projection = ProjectionMatrix(aspect);
    if (imageShift_ == Vec2(0.0f)) {
        return projection;
    }
    // Clip space spans 2 across the height; a translation there moves every point alike.
    const float across = aspect > 0.0f ? aspect : 1.0f;
    const Vec3 shift(2.0f * imageShift_.x / across, 2.0f * imageShift_.y, 0.0f);
    return glm::translate(Mat4(1.0f), shift) * projection;
}

}  // namespace engine
