#include "game/weapons/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Controls.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"

namespace game {
namespace {

/// The same orientation's pitch and yaw with the roll taken out.
engine::Quat WithoutRoll(engine::Quat q) {
    engine::Vec3 euler = engine::EulerDegreesFromQuat(q);
    euler.z = 0.0f;
    return engine::QuatFromEulerDegrees(euler);
}

}  // namespace

void SmoothMouseLook::Reflect(engine::TypeBuilder<SmoothMouseLook>& t) {
    t.Field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt);
    t.Field("minimumX", &SmoothMouseLook::minimumX);
    t.Field("maximumX", &SmoothMouseLook::maximumX);
    t.Field("minimumY", &SmoothMouseLook::minimumY);
    t.Field("maximumY", &SmoothMouseLook::maximumY);
    t.Field("rotationX", &SmoothMouseLook::rotationX);
    t.Field("rotationY", &SmoothMouseLook::rotationY);
    t.Field("smoothSpeed", &SmoothMouseLook::smoothSpeed);
    t.Field("playerMovedTime", &SmoothMouseLook::playerMovedTime);
    t.Field("recoilX", &SmoothMouseLook::recoilX);
    t.Field("recoilY", &SmoothMouseLook::recoilY);
    t.Field("dzAiming", &SmoothMouseLook::dzAiming);
    t.Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook);
    t.Field("thirdPerson", &SmoothMouseLook::thirdPerson);
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // fmod keeps the sign and drops whole turns before the clamp: with limits -60 and 60, 370
    // gives 10, not 60.
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::OnStart() {
    // Physics must not turn the view; only the swipe does.
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetFreezeRotation(true, true, true);
    }
    const engine::Vec3 start = engine::EulerDegreesFromQuat(Xform().Rotation());
    originalRotation = engine::QuatFromEulerDegrees({0.0f, start.y, 0.0f});
    rotationY += start.x;
}

void SmoothMouseLook::OnFrame() {
    const engine::Time& time = World().Time();
    const float timeScale = time.TimeScale();
    const float smoothDelta = time.SmoothDeltaTime();
    if (timeScale <= 0.0f || smoothDelta <= 0.0f) {
        return;
    }
    sensitivityAmt = Prefs(*this).GetFloat(Constants::Senstivity);
    const float perAxisUnit = sensitivityAmt * timeScale;

    const engine::Controls& controls = World().Require<engine::Controls>();
    const float swipeX = controls.GetAxis("Mouse X");
    const float swipeY = controls.GetAxis("Mouse Y");
    const float stickX = controls.GetAxis("Horizontal");
    const float stickY = controls.GetAxis("Vertical");
    if (!dzAiming) {
        rotationX += swipeX * perAxisUnit;
        rotationY += (invertVerticalLook ? -swipeY : swipeY) * perAxisUnit;
    }
    // A recoil that would push the aim past a limit becomes part of the aim itself.
    if (maximumY - stickY * perAxisUnit < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stickX * perAxisUnit < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);

    // Forward is -Z here: a yaw to the right turns clockwise seen from above (negative about
    // +Y), a pitch upward is positive about +X.
    xQuaternion = glm::angleAxis(glm::radians(-(rotationX + recoilX)), engine::Vec3(0, 1, 0));
    yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), engine::Vec3(1, 0, 0));
    if (thirdPerson) {
        return;
    }
    const engine::Quat target = originalRotation * xQuaternion * yQuaternion;
    engine::Transform& xform = Xform();
    if (static_cast<double>(playerMovedTime) + 0.1 < time.GameTime()) {
        const float factor = std::clamp(smoothSpeed * smoothDelta * 60.0f / timeScale, 0.0f, 1.0f);
        xform.SetRotation(WithoutRoll(glm::slerp(xform.Rotation(), target, factor)));
    } else {
        xform.SetRotation(WithoutRoll(target));
    }
}

}  // namespace game
