/*
 * Converts between Euler degrees and quaternions; both functions rely on the order Y * X * Z and
 * must change together.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat QuatFromEulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerDegreesFromQuat(Quat q) {
    // Inverse of R = Ry * Rx * Rz: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // The limit also keeps asin from a rounded value above 1.
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 degrees yaw and roll turn about one axis, so y takes both.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    if (deg.y < 0) {
        // atan2 gives -90 for a yaw of 270.
        deg.y += 360.0f;
    }
    return deg;
}

}  // namespace engine
