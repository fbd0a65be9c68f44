#pragma once
// Vector and rotation types of the engine: glm, with short names.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear colour with alpha, each channel 0..1.
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), so a
/// camera's pitch (x) and yaw (y) compose as a player expects.
Quat QuatFromEulerDegrees(Vec3 degrees);

/// The inverse of QuatFromEulerDegrees: angles in degrees, x and z in -180..180, y in 0..360.
Vec3 EulerDegreesFromQuat(Quat q);

}  // namespace engine
