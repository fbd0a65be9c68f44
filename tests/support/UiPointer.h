#pragma once
// Presses the game's UI the way a finger does: scripted pointer events at a widget's rect on
// the screen, through the input system, so a press reaches only what a player's press would
// (a widget hidden or covered by another one is not pressed). For whole-game tests on a
// GameWorld; it keeps no state of its own, so it survives the world's restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "tests/support/GameWorld.h"

namespace game::test {

class UiPointer {
public:
    explicit UiPointer(GameWorld& game) : game_(game) {}

    /// Presses and lets go at the centre of the widget at `path` (an active object with a
    /// UiRect laid out on the screen), then runs the frames that apply both events.
    ::testing::AssertionResult Tap(const std::string& path) { return PressAt(path, 0.5f); }

    /// Presses a slider's track at `fraction` (0 the left end, 1 the right) of its width and
    /// lets go there, as a player sets a slider with one touch.
    ::testing::AssertionResult SetSlider(const std::string& path, float fraction) {
        return PressAt(path, fraction);
    }

private:
    ::testing::AssertionResult PressAt(const std::string& path, float fraction) {
        const engine::GameObject* object = game_.World().Find(path);
        if (!object) {
            return ::testing::AssertionFailure() << path << " is not shown";
        }
        const auto* rect = object->GetComponent<engine::UiRect>();
        if (!rect) {
            return ::testing::AssertionFailure() << path << " has no UiRect";
        }
        if (rect->ScreenBox().Size().x <= 0.0f) {
            game_.Frames(1);  // shown this frame: its box comes with the next layout
        }
        const engine::UiBox box = rect->ScreenBox();
        if (box.Size().x <= 0.0f || box.Size().y <= 0.0f) {
            return ::testing::AssertionFailure() << path << " has no size on the screen";
        }
        // A box holds its left edge but not its right one.
        const engine::Vec2 at{std::min(box.min.x + box.Size().x * fraction, box.max.x - 1.0f),
                              box.Center().y};
        engine::InputSystem& input = game_.Input();
        if (!input.Script()) {
            input.Play(engine::InputScript());
        }
        const int64_t now = input.ScriptFrame();
        input.Script()->Pointer(now, engine::InputScript::Kind::PointerDown, at);
        input.Script()->Pointer(now + 1, engine::InputScript::Kind::PointerUp, at);
        game_.Frames(2);
        return ::testing::AssertionSuccess();
    }

    GameWorld& game_;
};

}  // namespace game::test
