/*
 * Handles the two menu buttons: play decides on the tutorial and sets game time running at normal
 * speed, settings opens its panel with a click sound. Unset references are skipped.
 */
#include "game/level/MenuUiController.h"

#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/state/SoundManager.h"

namespace game {

void MenuUiController::Reflect(engine::TypeBuilder<MenuUiController>& t) {
    t.Field("SettingPannel", &MenuUiController::SettingPannel);
    t.Field("tutorialUI", &MenuUiController::tutorialUI);
    t.Operation("StartPlayButton", &MenuUiController::StartPlayButton);
    t.Operation("OpenSetting", &MenuUiController::OpenSetting);
}

void MenuUiController::StartPlayButton() {
    if (engine::GameObject* tutorial = tutorialUI.Get()) {
        // Any stored value other than 1 shows the tutorial, and a 1 hides it even if the scene had
        // it active.
        tutorial->SetActive(Prefs(*this).GetInt(Constants::isTutorialFinish) != 1);
    }
    World().Time().SetTimeScale(1.0f);
}

void MenuUiController::OpenSetting() {
    if (engine::GameObject* panel = SettingPannel.Get()) {
        panel->SetActive(true);
    }
    if (SoundManager* sounds = SoundManager::instance.GetOrLog("SoundManager.instance")) {
        sounds->PlayClickSound();
    }
}

}  // namespace game
