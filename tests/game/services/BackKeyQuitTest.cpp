// The back key quits the game at once from wherever the player is, and the quit still runs
// the quit phase and the final save: a value stored in that very frame is read by the next
// process.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Assert.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/level/GameUiController.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

// Stores a value late in the frame in which the back key went down, after the quit request.
class StoreOnBackKey final : public engine::Component {
public:
    void OnLateFrame() override {
        const auto* input = World().Service<engine::Input>();
        if (input && input->GetBackKeyDown()) {
            World().Service<engine::SettingsStore>()->SetInt("storedInTheQuitFrame", 42);
        }
    }
};

GameUiController& Controller() {
    GameUiController* controller = GameUiController::instance.Get();
    SHATTER_ASSERT(controller != nullptr, "the Game scene has a GameUiController");
    return *controller;
}

TEST(BackKeyQuit, QuitsAtOnceFromAnyDialogAndKeepsWhatTheSameFrameStored) {
    struct Case {
        const char* label;
        const char* scene;
        std::function<void(GameWorld&)> reach;
    };
    const Case cases[] = {
        {"the splash", "Splash", [](GameWorld&) {}},
        {"the menu", "Game", [](GameWorld&) {}},
        {"the pause dialog (time stopped)", "Game", [](GameWorld&) { Controller().Paused(); }},
        {"the failure dialog", "Game",
         [](GameWorld& g) {
             Controller().LevelFailed();
             g.Seconds(2.1);
         }},
        {"the completion dialog", "Game",
         [](GameWorld& g) {
             Controller().LevelComplete();
             g.Seconds(2.1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        auto& input = game.World().AddSystem(std::make_unique<engine::InputSystem>(game.World()));
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow(c.scene));
        game.Frames(1);
        c.reach(game);
        game.World().CreateObject("Probe").AddComponent<StoreOnBackKey>();
        game.Frames(1);
        ASSERT_FALSE(game.World().IsQuitRequested());

        input.KeyDown(engine::Key::Escape);
        game.Frames(1);
        EXPECT_TRUE(game.World().IsQuitRequested());
        game.Restart();  // the loop's way out (quit phase, final save), then a new process
        EXPECT_EQ(game.Prefs().GetInt("storedInTheQuitFrame"), 42);
    }
}

}  // namespace
}  // namespace game::test
