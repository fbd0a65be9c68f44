#pragma once
// The automatic gun of a player rig: the shared gun loop of GunController with the automatic
// gun's own parts. Its magazine is full from creation, ammo pickups go straight into it (the
// gun listens to the ammo reward event while enabled), the aim sound plays at every aim, and
// once magazine and reserve are empty it decides at once: completion while the bonus flag is
// set, else failure unless a bottle is still moving (for at most the moving-bottle grace).
// Despite the name it fires one shot per release of the fire button. Sits on the gun object
// of its rig, next to its Animator.

#include "engine/core/MulticastEvent.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"
#include "game/weapons/GunController.h"

namespace game {

class AutomaticGunScriptQTV final : public GunController {
public:
    static constexpr const char* kTypeName = "AutomaticGunScriptQTV";
    static void Reflect(engine::TypeBuilder<AutomaticGunScriptQTV>& t);

    /// Seconds of game time between an ammo reward and its rounds in the magazine.
    static constexpr float kAddAmmoDelaySeconds = 0.35f;

    AutomaticGunScriptQTV() : GunController(/*aimFovDefault=*/25.0f, /*totalAmmoDefault=*/0) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartStepDone() override;
    void OnAimReleased() override { soundHasPlayed_ = false; }
    bool MayStartAutoReload() const override { return true; }
    void OnOutOfBullets() override;

    /// The ammo reward handler.
    void AddAmmo(int numberOfBullets);
    /// Adds the reward to the magazine, whose capacity becomes its new content.
    engine::Routine waitToAddAmmo(int numberOfBullets);

    engine::MulticastEvent<int>::Token ammoSubscription_ = 0;
};

}  // namespace game
