// First-run defaults.

#include <gtest/gtest.h>

#include "game/state/GamePreferances.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// Runs the component that writes the first-run settings in three stores: an empty one, one that
// already holds the "preferancesSet" marker, and one that has been cleared. Each time a new object
// gets the component and one frame lets it start. The same store serves all three steps, so their
// order matters.
TEST(GamePreferances, FreshInstallGetsTheFirstRunValuesOnceAndAfterAClear) {
    GameWorld game;
    engine::GameObject& object = game.World().CreateObject("Prefs");
    object.AddComponent<GamePreferances>();
    game.Frames(1);
    engine::SettingsStore& prefs = game.Prefs();
    // The twelve integers below plus "Senstivity" and "bonusValue" make 14, so an extra default
    // would fail here.
    EXPECT_EQ(prefs.Entries().size(), 14u);
    const std::pair<const char*, int> ints[] = {
        {"CurrentLevel", 0},  {"totalCoins", 0},    {"soundsPref", 1}, {"isTutorialFinish", 0},
        {"startShooting", 0}, {"vibrationPref", 1}, {"musicPref", 1},  {"preferancesSet", 1},
        {"player0", 1},       {"player1", 0},       {"player2", 0},    {"gamePlayTimes", 0}};
    for (const auto& [key, value] : ints) {
        // Checked apart from the value, since many defaults are 0 and the key itself must be
        // stored.
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key), value) << key;
    }
    EXPECT_EQ(prefs.GetFloat("Senstivity"), 0.05f);
    EXPECT_TRUE(prefs.HasKey("bonusValue"));
    EXPECT_FALSE(prefs.HasKey("randomLevel"));
    EXPECT_FALSE(prefs.HasKey("selectedWeapon"));

    // A store that has the marker is left alone, whatever else it lacks.
    prefs.SetInt("totalCoins", 700);
    prefs.DeleteKey("musicPref");
    game.World().Destroy(object);
    game.Frames(1);
    game.World().CreateObject("Again").AddComponent<GamePreferances>();
    game.Frames(1);
    EXPECT_EQ(prefs.GetInt("totalCoins"), 700);
    EXPECT_FALSE(prefs.HasKey("musicPref"));

    // After a clear the next start writes the defaults again.
    prefs.DeleteAll();
    game.World().CreateObject("Third").AddComponent<GamePreferances>();
    game.Frames(1);
    EXPECT_EQ(prefs.GetInt("totalCoins"), 0);
    EXPECT_EQ(prefs.GetInt("musicPref"), 1);
}

}  // namespace
}  // namespace game::test
