// The back key quits the game at once from wherever the player is, and the quit still runs
// the quit phase and the final save: a value stored in that very frame is read by the next
// process.

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/level/GameUiController.h"
#include "tests/game/support/GameWorld.h"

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

TEST(BackKeyQuit, QuitsAtOnceFromAnyDialogAndKeepsWhatTheSameFrameStored) {
    struct Case {
        const char* label;
        std::function<void(GameWorld&, GameUiController&)> reach;
    };
    const Case cases[] = {
        {"the menu", [](GameWorld&, GameUiController&) {}},
        {"the pause dialog (time stopped)", [](GameWorld&, GameUiController& c) { c.Paused(); }},
        {"the failure dialog",
         [](GameWorld& g, GameUiController& c) {
             c.LevelFailed();
             g.Seconds(2.1);
         }},
        {"the completion dialog",
         [](GameWorld& g, GameUiController& c) {
             c.LevelComplete();
             g.Seconds(2.1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld game;
        auto& input = game.World().AddSystem(std::make_unique<engine::InputSystem>(game.World()));
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        game.Frames(1);
        GameUiController* controller = GameUiController::instance.Get();
        ASSERT_NE(controller, nullptr);
        c.reach(game, *controller);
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
