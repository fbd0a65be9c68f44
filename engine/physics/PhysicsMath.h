#pragma once
// Conversions between the engine's glm types and Bullet's, finiteness checks, the content
// error line and the transform stamps that tell the physics glue an object was moved.
// Internal to engine/physics.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <LinearMath/btTransform.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

/// Smallest size, radius or scale a shape is built with, metres (or a plain factor).
inline constexpr float kMinExtent = 1e-3f;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Quat rotation, Vec3 position) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
    Quat r;
    r.x = q.x();
    r.y = q.y();
    r.z = q.z();
    r.w = q.w();
    return r;
}

inline bool IsFinite(float f) {
    return std::isfinite(f);
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool IsFinite(const btTransform& t) {
    return IsFinite(ToVec3(t.getOrigin())) && IsFinite(ToQuat(t.getRotation()));
}

/// World pose of an object as the physics reads it.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};  ///< lossy world scale, signs kept
};

inline Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

/// Changes whenever the world pose of `t` may have changed: mixes the version and identity of
/// every transform from `t` up to, not including, `stop` (a re-parent bumps the version too).
/// Lets a step skip the matrix work for objects that nobody moved.
inline uint64_t ChainStamp(const Transform& t, const Transform* stop = nullptr) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const Transform* p = &t; p && p != stop; p = p->Parent()) {
        h ^= p->Version() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= reinterpret_cast<uintptr_t>(p) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

/// One content-error line: which component on which object, which field, what was done.
template <class... Args>
void ReportContent(std::string_view typeName, const GameObject& object, std::string_view field,
                   fmt::format_string<Args...> what, Args&&... args) {
    Log::ErrorF("{} on \"{}\": {}: {}", typeName, object.Path(), field,
                fmt::format(what, std::forward<Args>(args)...));
}

/// A size field made safe to build a shape with: logged and clamped when not positive.
inline float PositiveExtent(std::string_view typeName, const GameObject& object,
                            std::string_view field, float value) {
    if (IsFinite(value) && value >= kMinExtent) {
        return value;
    }
    ReportContent(typeName, object, field, "{} is below the smallest size {}; using that", value,
                  kMinExtent);
    return kMinExtent;
}

/// The world position and rotation of an object, made safe to hand to Bullet: when either is
/// not finite, that is logged and the object put back at the fallback.
inline Pose SafePlacement(GameObject& object, std::string_view typeName, Vec3 fallbackPosition,
                          Quat fallbackRotation) {
    Transform& t = object.Xform();
    Pose pose{t.Position(), t.Rotation(), Vec3(1.0f)};
    if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) {
        ReportContent(typeName, object, "position",
                      "the pose is not finite; put back at ({}, {}, {})", fallbackPosition.x,
                      fallbackPosition.y, fallbackPosition.z);
        t.SetPosition(fallbackPosition);
        t.SetRotation(fallbackRotation);
        pose.position = fallbackPosition;
        pose.rotation = fallbackRotation;
    }
    return pose;
}

/// A world scale a shape can be built with: an axis that is not finite, negative or below
/// kMinExtent is logged and replaced by a usable positive value.
inline Vec3 UsableScale(const GameObject& object, std::string_view typeName, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        float& s = scale[axis];
        if (IsFinite(s) && s >= kMinExtent) {
            continue;
        }
        const float fixed = !IsFinite(s) ? 1.0f : std::max(std::fabs(s), kMinExtent);
        ReportContent(typeName, object, "scale", "axis {} is {}; the shape uses {}", axis, s,
                      fixed);
        s = fixed;
    }
    return scale;
}

/// SafePlacement with the UsableScale of the object's lossy scale.
inline Pose SafePose(GameObject& object, std::string_view typeName, Vec3 fallbackPosition,
                     Quat fallbackRotation) {
    Pose pose = SafePlacement(object, typeName, fallbackPosition, fallbackRotation);
    pose.scale = UsableScale(object, typeName, object.Xform().LossyScale());
    return pose;
}

}  // namespace engine::physics
