/*
 * Restores the shared counters to their initial values in the header; both lists must agree.
 */
#include "game/state/Constants.h"

namespace game {

void Constants::ResetToProcessStart() {
    totalTargets = 0;
    targetHitCounter = 0;
    totalBulletsInLevel = 9;
    totalBulletUsedInLevel = 0;
    currentLevelScore = 0;
    bollteIsMovingOrNot = false;
    isGameComplete = false;
    isGameFail = false;
    getBonus = false;
}

}  // namespace game
