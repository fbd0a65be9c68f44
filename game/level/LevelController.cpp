/*
 * Picks one level per enable and stands one weapon rig on it. OnEnable asks ChooseLevel for an
 * object, remembers it in chosen_, activates it and hands it to PlaceRig. The stored settings
 * supply the level, the bonus meter and the weapon, and this code only reads them. A bad index
 * ends in an error log and the first level or rig, or in null when that is missing too.
 */
#include "game/level/LevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"

namespace game {

void LevelController::Reflect(engine::TypeBuilder<LevelController>& t) {
    t.Field("players", &LevelController::players);
    t.Field("levels", &LevelController::levels);
    t.Field("testedLevel", &LevelController::testedLevel);
    t.Field("testLevel", &LevelController::testLevel);
    t.Field("BonusLevels", &LevelController::BonusLevels);
    t.Operation("changeScene", &LevelController::changeScene);
}

void LevelController::OnEnable() {
    engine::GameObject* level = ChooseLevel();
    // Stored even when null, so ChosenLevel does not go on reporting the pick of an earlier
    // enable.
    chosen_.Reset(level);
    if (!level) {
        return;
    }
    level->SetActive(true);
    PlaceRig(*level);
}

engine::GameObject* LevelController::ChooseLevel() {
    // The scene data is trusted to hold valid entries, but a bad index or a stored value
    // edited by hand must not crash the game: such a pick falls back to the first level.
    auto entry = [this](const std::vector<engine::WeakRef<engine::GameObject>>& list, int index,
                        const char* field) -> engine::GameObject* {
        if (index >= 0 && index < static_cast<int>(list.size()) &&
            list[static_cast<size_t>(index)]) {
            return list[static_cast<size_t>(index)].Get();
        }
        engine::Log::ErrorF(
            "{}: LevelController: {}[{}] does not exist ({} entries); playing "
            "the first level",
            Owner().Path(), field, index, list.size());
        return levels.empty() ? nullptr : levels.front().Get();
    };

    // The test switch wins over everything else, the bonus meter included, and no stored setting
    // is read for the choice.
    if (testLevel) {
        return entry(levels, testedLevel, "levels");
    }
    const engine::SettingsStore& prefs = Prefs(*this);
    const int current = prefs.GetInt(Constants::currentLevel);
    engine::Log::Info("Current level is  " + std::to_string(current));

    // The meter is only read here; RewardCalculate empties it on completion. A reload before that
    // finds it still full and draws a bonus level again, perhaps a different one.
    if (IsBonusMeterFull(prefs)) {
        if (!BonusLevels.empty()) {
            const int pick = World().Rng().Range(0, static_cast<int>(BonusLevels.size()));
            return entry(BonusLevels, pick, "BonusLevels");
        }
        engine::Log::ErrorF(
            "{}: LevelController: the bonus meter is full but BonusLevels is "
            "empty; playing the normal level",
            Owner().Path());
    }
    const int count = static_cast<int>(levels.size());
    // With 10 levels, a stored 8 plays levels[8], while 9 or more takes the stored random index. A
    // negative value passes through as it is and is caught by entry.
    const int index = current < count - 1 ? current : prefs.GetInt(Constants::randomLevel);
    return entry(levels, index, "levels");
}

void LevelController::PlaceRig(engine::GameObject& level) {
    const int weapon = Prefs(*this).GetInt(Constants::selectedWeapon);
    engine::GameObject* rig = nullptr;
    if (weapon >= 0 && weapon < static_cast<int>(players.size())) {
        rig = players[static_cast<size_t>(weapon)].Get();
    }
    if (!rig) {
        engine::Log::ErrorF("{}: LevelController: no rig in players[{}]; using weapon 0",
                            Owner().Path(), weapon);
        // The fallback changes only which rig is moved; the stored weapon choice stays as it was.
        rig = players.empty() ? nullptr : players.front().Get();
    }
    engine::Transform* marker = level.Xform().Find("PlayerPosition");
    if (!rig || !marker) {
        if (!marker) {
            engine::Log::ErrorF(
                "{}: level has no \"PlayerPosition\" child; the rig stays where "
                "it is",
                level.Path());
        }
        return;
    }
    rig->Xform().SetPosition(marker->Position());
    rig->Xform().SetRotation(marker->Rotation());
}

void LevelController::changeScene(int num) {
    World().Scenes().LoadSceneAsync(num);
}

}  // namespace game
