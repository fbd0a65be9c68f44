#include "game/level/CoinCounterStep.h"

#include "game/level/GameUiController.h"

namespace game {

void CoinCounterStep::Reflect(engine::TypeBuilder<CoinCounterStep>& t) {
    t.Operation("DummyUpdateTextScoreByCoinAnim", &CoinCounterStep::DummyUpdateTextScoreByCoinAnim);
}

void CoinCounterStep::DummyUpdateTextScoreByCoinAnim() {
    if (GameUiController* controller =
            GameUiController::instance.GetOrLog("GameUiController.instance")) {
        controller->DummyUpdateTextScoreByCoinAnim();
    }
}

}  // namespace game
