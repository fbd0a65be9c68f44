#pragma once
// The settings panel: sound, music and vibration switches, the aim sensitivity slider and the
// back button. Every choice goes to the settings store at once, where the rest of the game
// reads it; the switches' sprites and the master volume follow the store from the panel's
// start on, and the game's music loop plays only while the music switch is on. Owned by the
// scene object that holds it (kept active so the stored sound state applies from the start).

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace game {

class GameSetting final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameSetting";
    static void Reflect(engine::TypeBuilder<GameSetting>& t);

    /// Stored aim sensitivity when the store has none (a multiplier of the swipe input).
    static constexpr float kDefaultSensitivity = 0.05f;

    /// The switches; the UiImage on each button's object shows its state.
    engine::WeakRef<engine::Button> SoundButton;
    engine::WeakRef<engine::Button> MusicButton;
    engine::WeakRef<engine::Button> VibrationButton;
    /// Its value-change binding is expected to call ChangeSensitivity.
    engine::WeakRef<engine::Slider> SensitivitySlider;
    /// Sprite names of a switch that is off and on ("switchOff", "switchOn").
    std::string OffSprite;
    std::string OnSprite;
    /// The panel that BackSetting hides.
    engine::WeakRef<engine::GameObject> SettingPannel;
    /// The looping music; plays while "musicPref" is on. Optional.
    engine::WeakRef<engine::AudioSource> musicSource;

    void OnStart() override;

    void SoundOnOff();
    void MusicOnOff();
    void VibrationOnOff();
    /// Stores the slider's current value as the aim sensitivity.
    void ChangeSensitivity();
    void BackSetting();

private:
    /// The stored sensitivity, brought into the slider's range (logged when it was not).
    float StoredSensitivity();
    void ShowSwitch(const engine::WeakRef<engine::Button>& button, bool on);
    void ApplySound(bool on);
    void ApplyMusic(bool on);
};

}  // namespace game
