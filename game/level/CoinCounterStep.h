#pragma once
// On each coin of the completion dialog's coin animation: the animation's events on the coin
// call DummyUpdateTextScoreByCoinAnim here, which counts the play controller's coin label up
// by one step, and then HideCoin, which puts the coin away until the animation is shown again
// (the doubled reward keeps the dialog up: no coin may stay behind on it).

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class CoinCounterStep final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CoinCounterStep";
    static void Reflect(engine::TypeBuilder<CoinCounterStep>& t);

    void DummyUpdateTextScoreByCoinAnim();
    void HideCoin();
};

}  // namespace game
