// The settings panel worked by taps: each switch stores its key and changes what it governs
// (the master volume, the music, the haptics), the slider sets how far a swipe turns the
// view, and the next launch starts from what was stored.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Controls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/weapons/SmoothMouseLook.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/E2eGame.h"

namespace game::test {
namespace {

constexpr const char* kPanel = "UI/SettingsPanel";
constexpr const char* kSound = "UI/SettingsPanel/Panel/Sound/Switch";
constexpr const char* kMusic = "UI/SettingsPanel/Panel/Music/Switch";
constexpr const char* kVibration = "UI/SettingsPanel/Panel/Vibration/Switch";
constexpr const char* kSlider = "UI/SettingsPanel/Panel/Sensitivity/Slider";

std::string SpriteOf(E2eGame& game, const std::string& path) {
    const engine::GameObject* object = game.World().Find(path);
    return object ? object->GetComponent<engine::UiImage>()->Sprite() : "(not shown)";
}
float MasterVolume(E2eGame& game) {
    return game.World().Service<engine::AudioEngine>()->MasterVolume();
}
bool MusicPlaying(E2eGame& game) {
    return game.World().Find("Settings")->GetComponent<engine::AudioSource>()->IsPlaying();
}
int Played(E2eGame& game, platform::HapticPreset preset) {
    return game.Game().Haptics().CountOf(preset);
}
bool FirstBottleBroken() {
    return Constants::targetHitCounter > 0;
}

TEST(SettingsE2e, SwitchesAndSliderStoreTheirKeysAndGovernSoundHapticsAndAim) {
    E2eGame game;
    game.OpenGame();
    EXPECT_EQ(MasterVolume(game), 1.0f);
    EXPECT_TRUE(MusicPlaying(game));

    ASSERT_TRUE(game.Tap("UI/Menu/SettingsButton"));
    ASSERT_TRUE(game.Shown(kPanel));
    struct Switch {
        const char* path;
        std::string_view key;
    };
    for (const Switch& s :
         {Switch{kSound, Constants::soundsPref}, Switch{kMusic, Constants::musicPref},
          Switch{kVibration, Constants::vibrationPref}}) {
        EXPECT_EQ(SpriteOf(game, s.path), "switchOn") << s.path;
        ASSERT_TRUE(game.Tap(s.path));
        EXPECT_EQ(game.Prefs().GetInt(s.key), 0) << s.path;
        EXPECT_EQ(SpriteOf(game, s.path), "switchOff") << s.path;
    }
    EXPECT_EQ(MasterVolume(game), 0.0f);
    EXPECT_FALSE(MusicPlaying(game));
    // Vibration plays a sample as it comes on, and none as it goes off.
    const int samples = Played(game, platform::HapticPreset::Selection);
    ASSERT_TRUE(game.Tap(kVibration));
    EXPECT_EQ(game.Prefs().GetInt(Constants::vibrationPref), 1);
    EXPECT_EQ(Played(game, platform::HapticPreset::Selection), samples + 1);
    ASSERT_TRUE(game.Tap(kVibration));
    EXPECT_EQ(Played(game, platform::HapticPreset::Selection), samples + 1);

    ASSERT_TRUE(game.SetSlider(kSlider, 1.0f));
    const float sensitivity = game.World().Find(kSlider)->GetComponent<engine::Slider>()->Value();
    EXPECT_GT(sensitivity, 0.14f) << "the slider's right end";
    EXPECT_EQ(game.Prefs().GetFloat(Constants::Senstivity), sensitivity);
    ASSERT_TRUE(game.Tap("UI/SettingsPanel/Panel/Close"));
    EXPECT_FALSE(game.Shown(kPanel));

    // The new sensitivity turns the view at once; with vibration off a bottle breaks silently.
    ASSERT_TRUE(game.Tap(kPlayButton));
    const auto* look = game.World().FindFirstActive<SmoothMouseLook>();
    const float yaw = look->rotationX;
    game.Swipe({100.0f, 0.0f});
    EXPECT_NEAR(look->rotationX - yaw, 100.0f * engine::Controls::kSwipeAxisPerPixel * sensitivity,
                1e-3f);
    ASSERT_TRUE(game.PlayUntil(FirstBottleBroken));
    EXPECT_EQ(Played(game, platform::HapticPreset::RigidImpact), 0);

    // The next launch applies what was stored before anything is pressed.
    game.Restart();
    game.OpenGame();
    EXPECT_EQ(MasterVolume(game), 0.0f);
    EXPECT_FALSE(MusicPlaying(game));
    ASSERT_TRUE(game.Tap("UI/Menu/SettingsButton"));
    EXPECT_EQ(SpriteOf(game, kSound), "switchOff");
    EXPECT_EQ(SpriteOf(game, kVibration), "switchOff");
    EXPECT_EQ(game.World().Find(kSlider)->GetComponent<engine::Slider>()->Value(), sensitivity);
    ASSERT_TRUE(game.Tap(kSound));
    ASSERT_TRUE(game.Tap(kVibration));
    EXPECT_EQ(MasterVolume(game), 1.0f);
    ASSERT_TRUE(game.Tap("UI/SettingsPanel/Panel/Close"));
    ASSERT_TRUE(game.Tap(kPlayButton));
    ASSERT_TRUE(game.PlayUntil(FirstBottleBroken));
    EXPECT_GT(Played(game, platform::HapticPreset::RigidImpact), 0) << "a break with vibration on";
}

}  // namespace
}  // namespace game::test
