// Which level object the game scene plays, from the stored progress, the bonus meter and the
// test switch; and what a broken scene contract or hand-edited store falls back to.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "game/level/LevelController.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

struct Stored {
    int currentLevel;
    int randomLevel;  // -100: not stored
    float bonusValue;
};

std::string Chosen(const Stored& s, bool* logged = nullptr) {
    GameWorld game;
    game.Prefs().SetInt("preferancesSet", 1);
    game.Prefs().SetInt("CurrentLevel", s.currentLevel);
    if (s.randomLevel != -100) {
        game.Prefs().SetInt("randomLevel", s.randomLevel);
    }
    game.Prefs().SetFloat("bonusValue", s.bonusValue);
    engine::LogCapture log;
    EXPECT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    if (logged) {
        *logged = !log.Texts(engine::LogLevel::Error).empty();
    }
    const auto* controller = game.World().FindFirstActive<LevelController>();
    return controller && controller->ChosenLevel() ? controller->ChosenLevel()->Name() : "none";
}

/// The number of entries in the game scene's level list.
int LevelCount() {
    GameWorld game;
    EXPECT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    const auto* controller = game.World().FindFirstActive<LevelController>();
    return controller ? static_cast<int>(controller->levels.size()) : 0;
}

std::string LevelName(int index) {
    return "Level" + std::to_string(index + 1);
}

TEST(LevelSelection, StoredLevelRandomLevelAndBonusMeter) {
    // The game scene holds N levels and its bonus levels ("Bonus" below: any of them).
    const int n = LevelCount();
    ASSERT_GE(n, 3);
    struct Case {
        Stored stored;
        std::string expected;
    };
    const float justBelow = std::nextafter(1.0f, 0.0f);
    const float justAbove = std::nextafter(1.0f, 2.0f);
    const Case cases[] = {
        {{0, -100, 0.0f}, "Level1"},              // first run
        {{n - 2, -100, 0.0f}, LevelName(n - 2)},  // C = N - 2: the last level reached by number
        {{n - 1, -100, 0.0f}, "Level1"},          // C = N - 1: the random level, 0 when none drawn
        {{n - 1, 1, 0.0f}, "Level2"},             //   ...or the one drawn
        {{n + 9, 1, 0.4f}, "Level2"},             // C >= N keeps the drawn random level
        {{1, -100, 1.0f}, "Bonus"},               // a full meter plays a bonus level
        {{1, -100, justBelow}, "Level2"},         // its float neighbours do not
        {{1, -100, justAbove}, "Level2"},
    };
    for (const Case& c : cases) {
        bool logged = false;
        const std::string chosen = Chosen(c.stored, &logged);
        if (c.expected == "Bonus") {
            EXPECT_EQ(chosen.rfind("Bonus", 0), 0u) << chosen;
        } else {
            EXPECT_EQ(chosen, c.expected);
        }
        EXPECT_FALSE(logged) << "C=" << c.stored.currentLevel << " random=" << c.stored.randomLevel
                             << " meter=" << c.stored.bonusValue;
    }
}

TEST(LevelSelection, HandEditedIndexesFallBackToTheFirstLevelWithAnError) {
    const int n = LevelCount();
    for (const Stored& s :
         {Stored{-5, -100, 0.0f}, Stored{n - 1, n + 60, 0.0f}, Stored{n + 4, -3, 0.0f}}) {
        bool logged = false;
        EXPECT_EQ(Chosen(s, &logged), "Level1") << s.currentLevel << "/" << s.randomLevel;
        EXPECT_TRUE(logged);
    }
}

TEST(LevelSelection, TestSwitchOneLevelListAndAMissingRig) {
    GameWorld game;
    game.Prefs().SetInt("preferancesSet", 1);
    game.Prefs().SetInt("CurrentLevel", 1);
    game.Prefs().SetFloat("bonusValue", 1.0f);
    game.Prefs().SetInt("selectedWeapon", 4);  // no such rig
    engine::LogCapture log;
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    EXPECT_EQ(log.Count("no rig in players[4]; using weapon 0"), 1);
    auto* controller = game.World().FindFirstActive<LevelController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->ChosenLevel(), nullptr);
    EXPECT_EQ(game.World().Find("Players/HandgunRig")->Xform().Position(),
              controller->ChosenLevel()->Xform().Find("PlayerPosition")->Position());

    // The test switch ignores the store and the meter, and logs nothing.
    log.Clear();
    controller->SetEnabled(false);
    controller->testLevel = true;
    controller->testedLevel = 2;
    controller->SetEnabled(true);
    EXPECT_EQ(controller->ChosenLevel()->Name(), "Level3");
    EXPECT_EQ(log.Count("Current level is"), 0);

    // With one level, every play past it uses the stored random level, which is 0.
    controller->SetEnabled(false);
    controller->testLevel = false;
    controller->levels.resize(1);
    game.Prefs().SetFloat("bonusValue", 0.0f);
    controller->SetEnabled(true);
    EXPECT_EQ(controller->ChosenLevel()->Name(), "Level1");
    EXPECT_EQ(log.Count("Current level is  1"), 1);
}

}  // namespace
}  // namespace game::test
