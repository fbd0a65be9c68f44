#pragma once
// On each coin of the completion dialog's coin animation: the animation's event on the coin
// calls DummyUpdateTextScoreByCoinAnim here, which counts the play controller's coin label up
// by one step.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class CoinCounterStep final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CoinCounterStep";
    static void Reflect(engine::TypeBuilder<CoinCounterStep>& t);

    void DummyUpdateTextScoreByCoinAnim();
};

}  // namespace game
