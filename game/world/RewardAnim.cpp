#include "game/world/RewardAnim.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/world/NonNegativeField.h"

namespace game {

void RewardAnim::Reflect(engine::TypeBuilder<RewardAnim>& t) {
    t.Field("rotationAxes", &RewardAnim::rotationAxes);
    t.Field("speed", &RewardAnim::speed);
    t.Field("numOfRewardedAmmo", &RewardAnim::numOfRewardedAmmo);
    t.Operation(kAddAmmoReward, &RewardAnim::AddAmmoReward);
}

void RewardAnim::OnStart() {
    // A pickup that took bullets away would empty a magazine behind the player's back.
    RequireNonNegative(*this, kTypeName, "numOfRewardedAmmo", numOfRewardedAmmo, 0);
    Invoke(kAddAmmoReward, kRewardDelaySeconds);
}

void RewardAnim::OnFrame() {
    const float dt = World().Time().DeltaTime();
    // With speed 2, an axis value of 45 turns 90 degrees per second.
    Xform().Rotate(rotationAxes * dt * speed);
}

void RewardAnim::AddAmmoReward() {
    AddAmmo.Raise(numOfRewardedAmmo);
    World().Destroy(Owner());
}

}  // namespace game
