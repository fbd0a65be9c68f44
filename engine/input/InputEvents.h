#pragma once
// Where a platform backend delivers raw input as it happens: the SDL backend while the window
// pumps its events, the input script at the start of its frames. Implemented by the
// InputSystem, which queues the events and applies them, in order, at the start of the next
// frame's input poll. Positions are screen (framebuffer) pixels, origin top-left, y down.

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

/// Pointer ids: the mouse is kMousePointer; fingers use kFirstFinger and up, each id kept
/// for the life of its touch.
inline constexpr int kMousePointer = 0;
inline constexpr int kFirstFinger = 1;

class InputEvents {
public:
    virtual ~InputEvents() = default;

    /// A mouse button went down (pointer kMousePointer), or a finger touched (its id, with
    /// MouseButton::Left).
    virtual void PointerDown(int pointerId, Vec2 position, MouseButton button) = 0;
    /// The mouse moved (held or not), or a finger that is down moved.
    virtual void PointerMove(int pointerId, Vec2 position) = 0;
    virtual void PointerUp(int pointerId, Vec2 position, MouseButton button) = 0;
    /// Key presses without the platform's auto-repeat.
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
    /// The window lost the keyboard and pointer: everything held is released.
    virtual void FocusLost() = 0;
};

}  // namespace engine
