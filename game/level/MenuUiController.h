#pragma once
// The main menu's play and settings buttons: play starts the level (with the shooting
// tutorial on first play), settings opens the settings panel.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class MenuUiController final : public engine::Component {
public:
    static constexpr const char* kTypeName = "MenuUiController";
    static void Reflect(engine::TypeBuilder<MenuUiController>& t);

    engine::WeakRef<engine::GameObject> SettingPannel;
    engine::WeakRef<engine::GameObject> tutorialUI;

    void StartPlayButton();
    void OpenSetting();
};

}  // namespace game
