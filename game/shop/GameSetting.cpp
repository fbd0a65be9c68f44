/*
 * Keeps the player's sound, music, vibration and aim choices in the settings store and applies
 * them to the scene. On start it fills in missing keys, repairs the stored sensitivity and then
 * brings the switch sprites, master volume and music in line with the store. Each switch operation
 * flips the stored value first and passes the new state to the same helpers that the start uses,
 * so both paths give the same result. The store is the only record of a switch's state; the
 * component keeps no copy.
 */
#include "game/shop/GameSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "game/state/Constants.h"
#include "game/state/Haptics.h"
#include "game/state/Prefs.h"

namespace game {
namespace {

/// A switch is on only when it stores exactly 1; any other value reads as off.
bool IsOn(const engine::SettingsStore& prefs, std::string_view key) {
    return prefs.GetInt(key) == 1;
}

}  // namespace

void GameSetting::Reflect(engine::TypeBuilder<GameSetting>& t) {
    t.Field("SoundButton", &GameSetting::SoundButton);
    t.Field("MusicButton", &GameSetting::MusicButton);
    t.Field("VibrationButton", &GameSetting::VibrationButton);
    t.Field("SensitivitySlider", &GameSetting::SensitivitySlider);
    t.Field("OffSprite", &GameSetting::OffSprite);
    t.Field("OnSprite", &GameSetting::OnSprite);
    t.Field("SettingPannel", &GameSetting::SettingPannel);
    t.Field("musicSource", &GameSetting::musicSource);
    t.Operation("SoundOnOff", &GameSetting::SoundOnOff);
    t.Operation("MusicOnOff", &GameSetting::MusicOnOff);
    t.Operation("VibrationOnOff", &GameSetting::VibrationOnOff);
    t.Operation("ChangeSensitivity", &GameSetting::ChangeSensitivity);
    t.Operation("BackSetting", &GameSetting::BackSetting);
}

void GameSetting::OnStart() {
    engine::SettingsStore& prefs = Prefs(*this);
    // Only absent keys are written, so a first run starts with all three switches on, while a
    // stored 0 survives later starts. This has to come before the reads below.
    for (std::string_view key :
         {Constants::soundsPref, Constants::vibrationPref, Constants::musicPref}) {
        if (!prefs.HasKey(key)) {
            prefs.SetInt(key, 1);
        }
    }
    if (!prefs.HasKey(Constants::Senstivity)) {
        prefs.SetFloat(Constants::Senstivity, kDefaultSensitivity);
    }
    // Repaired before the slider is set, so the slider receives a value within its own range.
    const float sensitivity = StoredSensitivity();
    if (engine::Slider* slider = SensitivitySlider.Get()) {
        slider->SetValue(sensitivity);
    }
    ApplySound(IsOn(prefs, Constants::soundsPref));
    ApplyMusic(IsOn(prefs, Constants::musicPref));
    // Vibration has no running output to adjust, so only its sprite is set here.
    ShowSwitch(VibrationButton, IsOn(prefs, Constants::vibrationPref));
}

void GameSetting::SoundOnOff() {
    engine::SettingsStore& prefs = Prefs(*this);
    // Flipping goes through IsOn, so a stored 7 counts as off and the first press writes 1.
    const bool on = !IsOn(prefs, Constants::soundsPref);
    prefs.SetInt(Constants::soundsPref, on ? 1 : 0);
    ApplySound(on);
}

void GameSetting::MusicOnOff() {
    engine::SettingsStore& prefs = Prefs(*this);
    const bool on = !IsOn(prefs, Constants::musicPref);
    prefs.SetInt(Constants::musicPref, on ? 1 : 0);
    ApplyMusic(on);
}

void GameSetting::VibrationOnOff() {
    engine::SettingsStore& prefs = Prefs(*this);
    const bool on = !IsOn(prefs, Constants::vibrationPref);
    prefs.SetInt(Constants::vibrationPref, on ? 1 : 0);
    ShowSwitch(VibrationButton, on);
    if (on) {
        // A sample of what the player has just switched on.
        PlayHaptic(World(), HapticPreset::Selection);
    }
}

void GameSetting::ChangeSensitivity() {
    if (const engine::Slider* slider = SensitivitySlider.Get()) {
        Prefs(*this).SetFloat(Constants::Senstivity, slider->Value());
    }
}

void GameSetting::BackSetting() {
    if (engine::GameObject* panel = SettingPannel.Get()) {
        panel->SetActive(false);
    }
}

float GameSetting::StoredSensitivity() {
    engine::SettingsStore& prefs = Prefs(*this);
    const float stored = prefs.GetFloat(Constants::Senstivity);
    const engine::Slider* slider = SensitivitySlider.Get();
    // Without a slider there is no range to check against, and the stored value is returned
    // unchanged.
    if (!slider) {
        return stored;
    }
    // A damaged or hand-edited store must not turn the aim into a spin or freeze it: the
    // slider's range is what the player can choose, so the store is brought back into it.
    const float low = slider->MinValue();
    // std::clamp needs low <= high. A slider set up with minimum 0.1 and maximum 0.02 gives high =
    // 0.1, so the result is 0.1.
    const float high = std::max(low, slider->MaxValue());
    // NaN would pass through std::clamp, so non-finite values are replaced first. The default is
    // clamped too: with a range of 0.1 to 1, a stored NaN becomes 0.05 and then 0.1.
    const float fixed = std::clamp(std::isfinite(stored) ? stored : kDefaultSensitivity, low, high);
    // NaN differs from everything, itself included, so a stored NaN also gets logged and
    // overwritten.
    if (fixed != stored) {
        engine::Log::ErrorF("{}: GameSetting: stored \"{}\" is {}, outside {}..{}; using {}",
                            Owner().Path(), Constants::Senstivity, stored, low, high, fixed);
        prefs.SetFloat(Constants::Senstivity, fixed);
    }
    return fixed;
}

void GameSetting::ShowSwitch(const engine::WeakRef<engine::Button>& button, bool on) {
    const engine::Button* widget = button.Get();
    if (!widget) {
        return;
    }
    if (auto* image = widget->Owner().GetComponent<engine::UiImage>()) {
        image->SetSprite(on ? OnSprite : OffSprite);
    }
}

void GameSetting::ApplySound(bool on) {
    // The sprite is updated even when the world has no audio engine.
    ShowSwitch(SoundButton, on);
    if (auto* audio = World().Service<engine::AudioEngine>()) {
        audio->SetMasterVolume(on ? 1.0f : 0.0f);
    }
}

void GameSetting::ApplyMusic(bool on) {
    ShowSwitch(MusicButton, on);
    engine::AudioSource* music = musicSource.Get();
    if (!music) {
        return;
    }
    // Play is called only on a silent source, so applying an "on" state at start does not restart
    // a loop that is already running.
    if (!on) {
        music->Stop();
    } else if (!music->IsPlaying()) {
        music->Play();
    }
}

}  // namespace game
