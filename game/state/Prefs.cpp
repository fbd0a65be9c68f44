/*
 * Resolves the settings store through a component's world and reads the bonus meter from it.
 */
#include "game/state/Prefs.h"

#include "engine/core/Assert.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"

namespace game {

engine::SettingsStore& Prefs(const engine::Component& component) {
    engine::SettingsStore* store = component.World().Service<engine::SettingsStore>();
    SHATTER_ASSERT(store != nullptr, "the application must set a SettingsStore service");
    return *store;
}

bool IsBonusMeterFull(const engine::SettingsStore& prefs) {
    // 1.0 is exact in a float, so a meter at 0.999 is not full.
    return prefs.GetFloat(Constants::bonusValue) == 1.0f;
}

}  // namespace game
