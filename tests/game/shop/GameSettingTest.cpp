// The settings panel: its start against the store (defaults, odd stored values), the switches
// with their sprites, master volume, music and haptics, and the panel of the "Game" scene with
// its slider reaching the swipe aim.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/shop/GameSetting.h"
#include "game/weapons/SmoothMouseLook.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

/// The panel built in code: three switches, the slider (0.01 .. 0.15), the music source.
class PanelWorld {
public:
    // Builds the panel and wires GameSetting, but leaves it dormant so that a test can first put
    // values in the store. The panel object has to exist before the Switch calls, which attach
    // their buttons to it.
    PanelWorld() {
        engine::World& w = game.World();
        panel = &w.CreateObject("Panel");
        sound = &Switch("Sound");
        music = &Switch("Music");
        vibration = &Switch("Vibration");
        engine::GameObject& sliderObject = w.CreateObject("Slider", &panel->Xform());
        slider = &sliderObject.AddComponent<engine::Slider>();
        // The range has to be in place before GameSetting starts, because a stored sensitivity
        // outside it is pulled to the nearer end.
        slider->SetMinValue(0.01f);
        slider->SetMaxValue(0.15f);
        engine::GameObject& musicObject = w.CreateObject("Music");
        musicSource = &musicObject.AddComponent<engine::AudioSource>();
        musicSource->clip = "MenuMusic";
        musicSource->loop = true;
        settingsObject = &w.CreateObject("Settings");
        settingsObject->SetActive(false);  // wired before it starts, as scene data would be
        setting = &settingsObject->AddComponent<GameSetting>();
        setting->SoundButton.Reset(sound->GetComponent<engine::Button>());
        setting->MusicButton.Reset(music->GetComponent<engine::Button>());
        setting->VibrationButton.Reset(vibration->GetComponent<engine::Button>());
        setting->SensitivitySlider.Reset(slider);
        setting->OffSprite = "switchOff";
        setting->OnSprite = "switchOn";
        setting->SettingPannel.Reset(panel);
        setting->musicSource.Reset(musicSource);
    }
    // Call this after the store has been prepared. Activating the object and running one frame
    // makes GameSetting read its keys, so values written later are not part of its start.
    void Start() {
        settingsObject->SetActive(true);
        game.Frames(1);
    }
    // Needs a button made by Switch, which puts the image on the button object itself. The game
    // scene's fixture has its own version that looks the switch up by path.
    static std::string Sprite(const engine::GameObject* button) {
        return button->GetComponent<engine::UiImage>()->Sprite();
    }
    float MasterVolume() { return game.World().Service<engine::AudioEngine>()->MasterVolume(); }
    // Counts the Selection presets played so far, so a test can tell a sample from silence.
    int Haptics() { return game.Haptics().CountOf(platform::HapticPreset::Selection); }

    GameWorld game;
    engine::GameObject* panel = nullptr;
    engine::GameObject* sound = nullptr;
    engine::GameObject* music = nullptr;
    engine::GameObject* vibration = nullptr;
    engine::Slider* slider = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::GameObject* settingsObject = nullptr;
    GameSetting* setting = nullptr;

private:
    // Image and button share one object: GameSetting is given only the Button, and the tests read
    // the sprite from the same object.
    engine::GameObject& Switch(const char* name) {
        engine::GameObject& button = game.World().CreateObject(name, &panel->Xform());
        button.AddComponent<engine::UiImage>();
        button.AddComponent<engine::Button>();
        return button;
    }
};

// Start treats the two kinds of setting differently. A switch value other than 1 reads as off but
// stays in the store as it is, while a sensitivity outside the slider's range, or not a number, is
// corrected in the store as well and logged.
TEST(GameSetting, StartWritesWhatIsMissingAndShowsWhatIsStored) {
    struct Case {
        const char* label;
        int sound, music, vibration;  // stored; -1: missing
        float sensitivity;            // stored; -1: missing
        bool soundOn, musicOn, vibrationOn;
        float expectSensitivity;
        bool logged;
    };
    // The negative case uses -3 because -1 already stands for a missing key in this table. It ends
    // at the slider's minimum of 0.01, and 7.0 ends at the maximum of 0.15. NaN has no nearer end,
    // so it gets the default of 0.05.
    const Case cases[] = {
        {"an empty store gets 1, 1, 1 and 0.05", -1, -1, -1, -1, true, true, true, 0.05f, false},
        {"all off", 0, 0, 0, 0.1f, false, false, false, 0.1f, false},
        {"2 reads as off", 2, 2, 2, 0.05f, false, false, false, 0.05f, false},
        {"a sensitivity above the slider", 1, 1, 1, 7.0f, true, true, true, 0.15f, true},
        {"a negative sensitivity", 1, 1, 1, -3.0f, true, true, true, 0.01f, true},
        {"a sensitivity that is not a number", 1, 1, 1, NAN, true, true, true, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PanelWorld w;
        // Opened before Start, so that it catches the message about a corrected sensitivity.
        engine::LogCapture log;
        engine::SettingsStore& prefs = w.game.Prefs();
        const std::pair<const char*, int> switches[] = {
            {"soundsPref", c.sound}, {"musicPref", c.music}, {"vibrationPref", c.vibration}};
        for (const auto& [key, value] : switches) {
            // A missing switch is left out of the store entirely, since a missing key becomes 1
            // while a stored 0 stays off.
            if (value >= 0) {
                prefs.SetInt(key, value);
            }
        }
        if (std::isnan(c.sensitivity) || c.sensitivity != -1.0f) {
            prefs.SetFloat("Senstivity", c.sensitivity);
        }
        w.Start();
        for (const auto& [key, value] : switches) {
            // Only a missing key is written. A stored 2 is still 2 afterwards, even though its
            // switch shows off.
            EXPECT_EQ(prefs.GetInt(key), value < 0 ? 1 : value) << key;
        }
        // The store and the slider are both checked, because a corrected value has to end up in
        // each of them.
        EXPECT_FLOAT_EQ(prefs.GetFloat("Senstivity"), c.expectSensitivity);
        EXPECT_FLOAT_EQ(w.slider->Value(), c.expectSensitivity);
        EXPECT_EQ(log.Contains("Settings: GameSetting: stored \"Senstivity\""), c.logged);
        EXPECT_EQ(PanelWorld::Sprite(w.sound), c.soundOn ? "switchOn" : "switchOff");
        EXPECT_EQ(PanelWorld::Sprite(w.music), c.musicOn ? "switchOn" : "switchOff");
        EXPECT_EQ(PanelWorld::Sprite(w.vibration), c.vibrationOn ? "switchOn" : "switchOff");
        EXPECT_EQ(w.MasterVolume(), c.soundOn ? 1.0f : 0.0f);
        EXPECT_EQ(w.musicSource->IsPlaying(), c.musicOn);
        EXPECT_EQ(w.Haptics(), 0) << "the start plays no sample";
    }
}

TEST(GameSetting, EachSwitchFlipsItsKeyItsSpriteAndWhatItControls) {
    PanelWorld w;
    engine::SettingsStore& prefs = w.game.Prefs();
    // Starts from an odd value to show that a press goes by what the value means: 2 is off, so it
    // becomes 1. Later presses alternate between 0 and 1.
    prefs.SetInt("soundsPref", 2);
    w.Start();
    ASSERT_EQ(w.MasterVolume(), 0.0f);

    w.setting->SoundOnOff();  // 2 counts as off: the press turns sound on
    EXPECT_EQ(prefs.GetInt("soundsPref"), 1);
    EXPECT_EQ(w.MasterVolume(), 1.0f);
    EXPECT_EQ(PanelWorld::Sprite(w.sound), "switchOn");
    w.setting->SoundOnOff();
    EXPECT_EQ(prefs.GetInt("soundsPref"), 0);
    EXPECT_EQ(w.MasterVolume(), 0.0f);
    EXPECT_EQ(PanelWorld::Sprite(w.sound), "switchOff");

    ASSERT_TRUE(w.musicSource->IsPlaying());
    // The music switch acts on its source directly and leaves the master volume to the sound
    // switch.
    w.setting->MusicOnOff();
    EXPECT_EQ(prefs.GetInt("musicPref"), 0);
    EXPECT_FALSE(w.musicSource->IsPlaying());
    EXPECT_EQ(PanelWorld::Sprite(w.music), "switchOff");
    w.setting->MusicOnOff();
    EXPECT_EQ(prefs.GetInt("musicPref"), 1);
    EXPECT_TRUE(w.musicSource->IsPlaying());

    w.setting->VibrationOnOff();  // on -> off: no sample
    EXPECT_EQ(prefs.GetInt("vibrationPref"), 0);
    EXPECT_EQ(PanelWorld::Sprite(w.vibration), "switchOff");
    // A frame passes before the count is read, so a sample wrongly played on switching off would
    // show up here.
    w.game.Frames(1);
    EXPECT_EQ(w.Haptics(), 0);
    w.setting->VibrationOnOff();  // off -> on: one sample
    EXPECT_EQ(prefs.GetInt("vibrationPref"), 1);
    EXPECT_EQ(PanelWorld::Sprite(w.vibration), "switchOn");
    w.game.Frames(1);
    EXPECT_EQ(w.Haptics(), 1);
}

/// The panel as the "Game" scene holds it.
class GameScenePanelTest : public ::testing::Test {
protected:
    void Load() {
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
    }
    void Press(const std::string& path) {
        engine::GameObject* button = game.World().Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(game.World().SendMessage(*button, engine::Button::kClick)) << path;
    }
    std::string Sprite(const std::string& name) {
        return game.World()
            .Find(std::string(kPanel) + "/" + name + "/Switch")
            ->GetComponent<engine::UiImage>()
            ->Sprite();
    }
    float MasterVolume() { return game.World().Service<engine::AudioEngine>()->MasterVolume(); }
    size_t Plays() {
        return game.World().Service<engine::AudioEngine>()->Recorder()->Records().size();
    }

    static constexpr const char* kPanel = "UI/SettingsPanel/Panel";
    GameWorld game;
};

TEST_F(GameScenePanelTest, AFreshInstallShowsEverythingOnWithMusicAndBackClosesSilently) {
    // Nothing is stored beforehand, so the panel shows the defaults that GameSetting writes at its
    // start.
    Load();
    Press("UI/Menu/SettingsButton");
    game.Frames(1);
    ASSERT_NE(game.World().Find(kPanel), nullptr);
    EXPECT_EQ(Sprite("Sound"), "switchOn");
    EXPECT_EQ(Sprite("Music"), "switchOn");
    EXPECT_EQ(Sprite("Vibration"), "switchOn");
    EXPECT_FLOAT_EQ(game.World()
                        .Find(std::string(kPanel) + "/Sensitivity/Slider")
                        ->GetComponent<engine::Slider>()
                        ->Value(),
                    0.05f);
    EXPECT_EQ(MasterVolume(), 1.0f);
    EXPECT_TRUE(game.World().Find("Settings")->GetComponent<engine::AudioSource>()->IsPlaying());

    // Both counts are taken after the panel has opened, so a difference can come only from closing
    // it.
    const size_t playsBefore = Plays();
    const auto storedBefore = game.Prefs().Entries().size();
    Press(std::string(kPanel) + "/Close");
    game.Frames(2);
    // Find no longer reaches the panel by its path, which is how the test sees that it has closed.
    EXPECT_EQ(game.World().Find("UI/SettingsPanel"), nullptr);
    EXPECT_EQ(Plays(), playsBefore) << "back plays no sound";
    // Closing adds no keys: the switches and the slider store their values at the moment they
    // change, so there is nothing left to save.
    EXPECT_EQ(game.Prefs().Entries().size(), storedBefore);
    EXPECT_EQ(game.Prefs().GetInt("soundsPref"), 1);
}

// Covers the whole path from a press through the stored key to a new process, where the volume
// must be zero without the panel having been opened.
TEST_F(GameScenePanelTest, SoundTurnedOffStaysMutedAfterARestart) {
    Load();
    Press("UI/Menu/SettingsButton");
    game.Frames(1);
    Press(std::string(kPanel) + "/Sound/Switch");
    EXPECT_EQ(MasterVolume(), 0.0f);
    game.Frames(1);
    game.Restart();
    Load();
    EXPECT_EQ(MasterVolume(), 0.0f) << "applied at the start, before the panel opens";
    EXPECT_EQ(game.Prefs().GetInt("soundsPref"), 0);
}

TEST_F(GameScenePanelTest, TheSliderChangesHowFarASwipeTurnsFromTheNextFrame) {
    Load();
    auto* look = game.World().FindFirstActive<SmoothMouseLook>();
    ASSERT_NE(look, nullptr);
    engine::InputSystem& input = game.Input();
    input.Play(engine::InputScript().Swipe(0, {100, 0}));
    game.Frames(1);
    // The turn of one 100-unit swipe at the default sensitivity of 0.05 serves as the unit for the
    // check at the end.
    const float turnAtDefault = look->rotationX;
    ASSERT_GT(turnAtDefault, 0.0f);

    Press("UI/Menu/SettingsButton");
    game.Frames(1);
    game.World()
        .Find(std::string(kPanel) + "/Sensitivity/Slider")
        ->GetComponent<engine::Slider>()
        ->SetValue(0.1f);  // as a drag sets it
    // The new value is stored as the slider moves, before the panel is closed.
    EXPECT_FLOAT_EQ(game.Prefs().GetFloat("Senstivity"), 0.1f);
    Press(std::string(kPanel) + "/Close");  // the open panel holds the swipes
    game.Frames(1);
    input.Play(engine::InputScript().Swipe(0, {100, 0}));
    game.Frames(1);
    // The rotation adds up over both swipes. If the first turned by t at 0.05, the same swipe at
    // 0.1 turns by 2t, which makes 3t in all and leaves 2t once the first is subtracted.
    EXPECT_NEAR(look->rotationX - turnAtDefault, 2.0f * turnAtDefault, 1e-3f);
}

}  // namespace
}  // namespace game::test
