#include "game/weapons/HandgunScriptQTV.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameMessages.h"
#include "game/level/GameUiController.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"

namespace game {

void HandgunScriptQTV::Reflect(engine::TypeBuilder<HandgunScriptQTV>& t) {
    t.Inherit<GunController>();
    t.Field("sliderBackTimer", &HandgunScriptQTV::sliderBackTimer);
    t.Operation(kUpdateBulletSlider, &HandgunScriptQTV::updateBulletSlider);
}

void HandgunScriptQTV::OnStartStepDone() {
    Invoke(kUpdateBulletSlider, 1.0f);
}

void HandgunScriptQTV::updateBulletSlider() {
    if (engine::Slider* slider = BulletSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(ammo));
        slider->SetValue(static_cast<float>(currentAmmo_));
    }
}

void HandgunScriptQTV::OnMagazineLoaded() {
    if (engine::Animator* a = Anim()) {
        // Drops only the layer weight; the bool stays set until HandgunSliderBackDelay clears it.
        a->SetLayerWeight(1, 0.0f);
    }
}

void HandgunScriptQTV::OnMagazineEmpty() {
    if (engine::Animator* a = Anim()) {
        a->SetBool("Out Of Ammo Slider", true);
        a->SetLayerWeight(1, 1.0f);
    }
}

bool HandgunScriptQTV::MayStartAutoReload() const {
    return !Constants::isGameComplete && !Constants::isGameFail;
}

void HandgunScriptQTV::OnOrdinaryShot() {
    engine::Log::Info("not hit to object");
}

void HandgunScriptQTV::StartSliderBack() {
    if (!hasStartedSliderBack_) {
        // Set before the routine starts, so another reload within sliderBackTimer does not start a
        // second one.
        hasStartedSliderBack_ = true;
        StartRoutine(HandgunSliderBackDelay());
    }
}

void HandgunScriptQTV::OnOutOfBullets() {
    // Tested first, so a full bonus meter returns before any failing branch is reached.
    if (IsBonusMeterFull(Prefs(*this))) {
        if (!Constants::isGameComplete) {
            if (GameUiController* ui =
                    GameUiController::instance.GetOrLog("GameUiController.instance")) {
                ui->LevelComplete();
            }
        }
        return;
    }
    // A level completed meanwhile (the last bottle broke) takes no out-of-bullets decision.
    if (Constants::isGameComplete || Constants::isGameFail) {
        return;
    }
    if (!Constants::bollteIsMovingOrNot) {
        ResetMovingGrace();
        StartRoutine(WaitToGameFailOrComplete());
        return;
    }
    // A bottle still moving may yet fall and break: decide again at the next check, but fail
    // once bottles have kept moving for the whole grace, so the level cannot hang.
    if (MovingGraceExpired()) {
        Fail();
    }
}

engine::Routine HandgunScriptQTV::WaitToGameFailOrComplete() {
    co_await engine::WaitSeconds{1.0f};
    // Read again because a bottle may have started moving, or the level been completed, during the
    // wait.
    if (Constants::bollteIsMovingOrNot || Constants::isGameComplete) {
        co_return;  // the next automatic reload decides again
    }
    Fail();
}

void HandgunScriptQTV::Fail() const {
    LogFailure();
    if (GameUiController* ui = GameUiController::instance.GetOrLog("GameUiController.instance")) {
        ui->LevelFailed();
    }
}

engine::Routine HandgunScriptQTV::HandgunSliderBackDelay() {
    co_await engine::WaitSeconds{sliderBackTimer};
    if (engine::Animator* a = Anim()) {
        a->SetBool("Out Of Ammo Slider", false);
        a->SetLayerWeight(1, 0.0f);
    }
    // Released last, even without an animator, so the next reload can start the routine again.
    hasStartedSliderBack_ = false;
}

}  // namespace game
