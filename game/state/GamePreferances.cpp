/*
 * Seeds the settings store on the first run and leaves it alone afterwards. The presence of the
 * marker key decides, not its value, so later starts keep the player's coins, level and switches.
 */
#include "game/state/GamePreferances.h"

#include "game/state/Constants.h"
#include "game/state/Prefs.h"

namespace game {

void GamePreferances::OnStart() {
    engine::SettingsStore& prefs = Prefs(*this);
    if (prefs.HasKey(Constants::preferancesSet)) {
        return;
    }
    // The order is the first run's; "randomLevel", "selectedWeapon" and "GDPRPolicy" are
    // written by their owners.
    prefs.SetInt(Constants::currentLevel, 0);
    prefs.SetInt(Constants::totalCoins, 0);
    prefs.SetInt(Constants::soundsPref, 1);
    prefs.SetInt(Constants::isTutorialFinish, 0);
    // While the tutorial is unfinished, GunController sets this to 1 when the aim ray meets a
    // bottle.
    prefs.SetInt(Constants::startShooting, 0);
    prefs.SetInt(Constants::vibrationPref, 1);
    prefs.SetInt(Constants::musicPref, 1);
    prefs.SetFloat(Constants::Senstivity, 0.05f);
    prefs.SetInt(Constants::preferancesSet, 1);
    prefs.SetFloat(Constants::bonusValue, 0.0f);
    prefs.SetInt(Constants::player0, 1);
    prefs.SetInt(Constants::player1, 0);
    prefs.SetInt(Constants::player2, 0);
    prefs.SetInt(Constants::gamePlayTimes, 0);
}

}  // namespace game
