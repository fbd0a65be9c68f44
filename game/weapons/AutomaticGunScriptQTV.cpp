#include "game/weapons/AutomaticGunScriptQTV.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/level/GameUiController.h"
#include "game/state/Constants.h"
#include "game/state/Saturating.h"
#include "game/world/RewardAnim.h"

namespace game {

void AutomaticGunScriptQTV::Reflect(engine::TypeBuilder<AutomaticGunScriptQTV>& t) {
    t.Inherit<GunController>();
}

void AutomaticGunScriptQTV::OnCreate() {
    GunController::OnCreate();
    currentAmmo_ = ammo;  // the magazine is full before the level starts
}

void AutomaticGunScriptQTV::OnEnable() {
    ammoSubscription_ =
        RewardAnim::AddAmmo.Add([self = engine::WeakRef<AutomaticGunScriptQTV>(this)](int bullets) {
            if (AutomaticGunScriptQTV* gun = self.Get()) {
                gun->AddAmmo(bullets);
            }
        });
}

void AutomaticGunScriptQTV::OnDisable() {
    RewardAnim::AddAmmo.Remove(ammoSubscription_);
    ammoSubscription_ = 0;
}

void AutomaticGunScriptQTV::OnStartStepDone() {
    if (engine::Label* label = totalAmmoText.Get()) {
        label->SetText(std::to_string(totalAmmo));
    }
}

void AutomaticGunScriptQTV::OnOutOfBullets() {
    // Routines keep being started while the magazine is empty, also after the level ended:
    // once it is complete, none of them may fail it.
    if (Constants::isGameComplete) {
        return;
    }
    if (Constants::getBonus) {
        if (GameUiController* ui =
                GameUiController::instance.GetOrLog("GameUiController.instance")) {
            ui->LevelComplete();
        }
        return;
    }
    if (!Constants::bollteIsMovingOrNot) {
        ResetMovingGrace();
    } else if (!MovingGraceExpired()) {
        return;  // it may yet fall and break; a later routine decides again
    }
    if (GameUiController* ui = GameUiController::instance.GetOrLog("GameUiController.instance")) {
        ui->LevelFailed();
    }
}

void AutomaticGunScriptQTV::AddAmmo(int numberOfBullets) {
    if (numberOfBullets < 0) {
        engine::Log::ErrorF("{}: AutomaticGunScriptQTV: an ammo reward of {}; adding none",
                            Owner().Path(), numberOfBullets);
        numberOfBullets = 0;
    }
    StartRoutine(waitToAddAmmo(numberOfBullets));
}

engine::Routine AutomaticGunScriptQTV::waitToAddAmmo(int numberOfBullets) {
    co_await engine::WaitSeconds{kAddAmmoDelaySeconds};
    currentAmmo_ = SaturatingAdd(currentAmmo_, numberOfBullets);
    ammo = currentAmmo_;
}

}  // namespace game
