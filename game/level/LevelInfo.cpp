/*
 * Sets the shared counters for the level being started: hits back to zero, targets from a one-time
 * count of active bottles, bullets from the level's budget. An unset bottle parent logs an error
 * and gives zero targets.
 */
#include "game/level/LevelInfo.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/state/Constants.h"
#include "game/world/BottleExplosion.h"

namespace game {

void LevelInfo::Reflect(engine::TypeBuilder<LevelInfo>& t) {
    t.Field("breakableObjectsParent", &LevelInfo::breakableObjectsParent);
    t.Field("BulletsInLevel", &LevelInfo::BulletsInLevel);
}

int LevelInfo::CountActiveBottles() const {
    engine::GameObject* parent = breakableObjectsParent.Get();
    if (!parent) {
        engine::Log::ErrorF(
            "{}: LevelInfo: field \"breakableObjectsParent\" is not set; the "
            "level has no bottles",
            Owner().Path());
        return 0;
    }
    std::vector<BottleExplosion*> bottles;
    parent->GetComponentsInChildren(bottles, false);
    return static_cast<int>(bottles.size());
}

void LevelInfo::OnStart() {
    // The shared counters outlive a scene reload, so the hits of the last play must be cleared.
    Constants::targetHitCounter = 0;
    Constants::totalTargets = CountActiveBottles();
    Constants::totalBulletsInLevel = BulletsInLevel;
}

}  // namespace game
