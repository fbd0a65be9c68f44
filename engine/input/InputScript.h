#pragma once
// Input played frame by frame for both sources: presses of the on-screen controls' buttons,
// swipes and stick positions, and platform keys and pointer events (which reach the UI as
// real ones would). Written in code, read from JSON or recorded by the InputSystem, which
// plays it counting frames from the first frame it plays (frame 0). Used by tests, the bot
// and replays.
//
//   {"actions": [{"frame": 10, "swipe": [120, 0]},   // reference-canvas pixels, +y down
//                {"frame": 12, "press": "Fire1"}, {"frame": 13, "release": "Fire1"},
//                {"frame": 14, "stick": [0, 1]},
//                {"frame": 20, "keyDown": "Escape"}, {"frame": 21, "keyUp": "Escape"},
//                {"frame": 30, "pointerDown": [960, 540], "button": "right", "pointer": 0},
//                {"frame": 31, "pointerMove": [990, 540]}, {"frame": 32, "pointerUp": [990, 540]},
//                {"frame": 40, "focusLost": true}]}
//
// Pointer positions are screen pixels; "pointer" is 0 for the mouse (default) or 1-9 for a
// finger; "button" is left (default), right or middle.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Key.h"

namespace engine {

class InputScript {
public:
    enum class Kind {
        Press,    ///< controls button down
        Release,  ///< controls button up
        Swipe,    ///< controls swipe, reference pixels
        Stick,    ///< controls stick, -1..1, +y up
        KeyDown,  ///< platform key
        KeyUp,
        PointerDown,  ///< platform pointer, screen pixels
        PointerMove,
        PointerUp,
        FocusLost,  ///< platform: the window lost focus, everything held is let go
    };
    struct Action {
        int64_t frame = 0;
        Kind kind = Kind::Press;
        std::string button;  ///< Press, Release
        Vec2 value{0.0f};    ///< Swipe, Stick, Pointer*
        engine::Key key = engine::Key::Space;
        int pointer = kMousePointer;
        MouseButton mouseButton = MouseButton::Left;
    };

    /// Reads a script. A malformed file is refused with an error naming the file; a bad
    /// action is logged, naming the file and the action's index, and left out.
    static Result<InputScript> Parse(std::string_view text, const std::string& fileLabel);
    static Result<InputScript> Load(const std::string& path);
    /// The script in the file format above, which Parse reads back unchanged.
    std::string ToJson() const;

    /// Adds an action, kept in frame order (after those of the same frame).
    InputScript& Add(Action action);
    InputScript& Press(int64_t frame, std::string_view button);
    InputScript& Release(int64_t frame, std::string_view button);
    InputScript& Swipe(int64_t frame, Vec2 referencePixels);
    InputScript& Stick(int64_t frame, Vec2 value);
    /// A platform key going down (or up).
    InputScript& Keyboard(int64_t frame, engine::Key key, bool down);
    /// A platform pointer event: kind is PointerDown, PointerMove or PointerUp.
    InputScript& Pointer(int64_t frame, Kind kind, Vec2 position,
                         MouseButton button = MouseButton::Left, int pointer = kMousePointer);

    const std::vector<Action>& Actions() const { return actions_; }
    /// The frame after the last action (0 when empty).
    int64_t Length() const { return actions_.empty() ? 0 : actions_.back().frame + 1; }

private:
    static Action At(int64_t frame, Kind kind);

    std::vector<Action> actions_;
};

}  // namespace engine
