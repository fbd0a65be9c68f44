#pragma once
// Turns the player's view by swiping: the on-screen swipe axes, scaled by the stored aim
// sensitivity and the time scale, accumulate a yaw and a clamped pitch that the object turns
// toward, smoothed. On the player rig's view (the camera or its parent); owned by its object.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class SmoothMouseLook final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SmoothMouseLook";
    static void Reflect(engine::TypeBuilder<SmoothMouseLook>& t);

    /// Degrees of turn per unit of swipe axis; replaced every frame by the stored
    /// "Senstivity".
    float sensitivityAmt = 4.0f;
    /// Limits of the yaw, degrees.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    /// Limits of the pitch, degrees.
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    /// Accumulated yaw, degrees, positive to the right.
    float rotationX = 0.0f;
    /// Accumulated pitch, degrees, positive upward.
    float rotationY = 0.0f;
    /// The yaw and pitch rotations of the last frame.
    engine::Quat xQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    /// Share of the remaining turn closed per 1/60 s.
    float smoothSpeed = 0.35f;
    /// Game time, seconds: until 0.1 s after it the view snaps to the aim instead of easing.
    float playerMovedTime = 0.0f;
    /// The object's world heading at start (its yaw alone: a pitch at start goes into
    /// rotationY, so swipes turn about the upright axis and the pitch limits stay level).
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Recoil offsets of yaw and pitch, degrees; folded into the aim at the limits.
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    /// While true, swipes are ignored.
    bool dzAiming = false;
    /// An upward swipe tilts the view down.
    bool invertVerticalLook = false;
    /// While true, the angles accumulate but the object is not turned.
    bool thirdPerson = false;

    void OnStart() override;
    void OnFrame() override;

    /// The remainder of angle / 360 (sign of angle), clamped to [min, max]; degrees.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
