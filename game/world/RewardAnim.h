#pragma once
// The ammo pickup a broken bottle may leave: it spins, and four seconds of game time after
// its start it grants its bullets through the class-level ammo reward event, then removes
// itself. The play controller and the automatic gun listen to the event while enabled.

#include "engine/core/Math.h"
#include "engine/core/MulticastEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class RewardAnim final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RewardAnim";
    static void Reflect(engine::TypeBuilder<RewardAnim>& t);

    /// The ammo reward event: carries the bullets granted.
    static inline engine::MulticastEvent<int> AddAmmo;

    /// Spin per local axis; times speed gives degrees per second.
    engine::Vec3 rotationAxes{0.0f};
    float speed = 2.0f;
    /// Bullets granted; a negative count from scene data is logged and granted as 0.
    int numOfRewardedAmmo = 3;

    void OnStart() override;
    void OnFrame() override;

    void AddAmmoReward();

private:
    static constexpr float kRewardDelaySeconds = 4.0f;
};

}  // namespace game
