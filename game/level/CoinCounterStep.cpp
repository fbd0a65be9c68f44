/*
 * Passes a coin animation's events on to the play controller and the coin's own object.
 */
#include "game/level/CoinCounterStep.h"

#include "game/level/GameUiController.h"

namespace game {

void CoinCounterStep::Reflect(engine::TypeBuilder<CoinCounterStep>& t) {
    t.Operation("DummyUpdateTextScoreByCoinAnim", &CoinCounterStep::DummyUpdateTextScoreByCoinAnim);
    t.Operation("HideCoin", &CoinCounterStep::HideCoin);
}

void CoinCounterStep::DummyUpdateTextScoreByCoinAnim() {
    if (GameUiController* controller =
            GameUiController::instance.GetOrLog("GameUiController.instance")) {
        controller->DummyUpdateTextScoreByCoinAnim();
    }
}

void CoinCounterStep::HideCoin() {
    // Switches off the whole object, so the coin needs activating again before its next run.
    Owner().SetActive(false);
}

}  // namespace game
