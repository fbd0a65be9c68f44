#pragma once
// A barrel blast shakes what the player sees for a moment: the drawn image and the gun in
// hand jolt and settle. Only the drawing moves (the main camera's image and carried shifts):
// the camera's transform, the muzzle and every aim ray stay where they are, so a shot fired
// during a shake lands where it would have without one. Runs on game time: a paused game
// (time scale 0) shows a still image and keeps what is left of the shake for later. On one
// object of the game scene; reached through its weak instance.

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class BlastShake final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BlastShake";
    static void Reflect(engine::TypeBuilder<BlastShake>& t);
    static inline engine::WeakRef<BlastShake> instance;

    float duration = 0.45f;      ///< seconds a shake takes to settle
    float imageShift = 0.012f;   ///< the image's largest jolt, share of the view's height
    float carriedShift = 0.02f;  ///< the gun's largest jolt, metres
    float reach = 30.0f;         ///< metres from the camera at which a blast shakes least
    float farthest = 0.3f;       ///< share of the full shake a blast at `reach` or beyond gives
    float frequency = 23.0f;     ///< jolts per second

    /// A blast went off at `point`: the nearer the camera, the harder the shake.
    void Kick(engine::Vec3 point);
    /// Share of the full jolt the shake gives now (0 when still).
    float Strength() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Apply(engine::Camera* camera, engine::Vec2 image, engine::Vec3 carried);

    engine::WeakRef<engine::Camera> shaken_;
    float kick_ = 0.0f;   // share of the full shake of the latest blast
    float left_ = 0.0f;   // seconds of shake left
    float phase_ = 0.0f;  // seconds the shake has run, for its wobble
};

}  // namespace game
