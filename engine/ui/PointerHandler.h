#pragma once
// What a widget implements to take pointer presses (a mouse button or a finger), next to
// being a Component. The UiSystem sends a press to the front-most widget under the pointer
// and keeps sending that pointer's drags and its release to the same widget.

#include "engine/core/Math.h"
#include "engine/ui/UiBox.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;         ///< 0 the mouse, 1 and up the fingers
    Vec2 position{0.0f};       ///< screen pixels, top-left origin
    Vec2 delta{0.0f};          ///< screen pixels moved since this pointer's previous event
    UiBox box;                 ///< the widget's screen box at the last layout
    float screenScale = 1.0f;  ///< screen pixels per reference pixel at the widget
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down over this widget.
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The pointer that went down here moved (it may be outside the widget by now).
    virtual void OnPointerDrag(const PointerEvent&) {}
    /// That pointer was released; inside: over this widget's box. Also sent, with inside
    /// false, when the widget's pointers are cancelled (focus lost, widget hidden).
    virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}
    /// Multiplies the colour of the images on the widget's object: below 1 while it is held
    /// down or cannot be used.
    virtual float Shade() const { return 1.0f; }
};

}  // namespace engine
