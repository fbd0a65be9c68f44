#pragma once
// The close button of the desktop ad overlay: a release over it closes the ad that is up.
// Made in code by AdOverlay on its own canvas; owned by its GameObject.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace platform {

class AdCloseButton final : public engine::Component, public engine::PointerHandler {
public:
    /// Runs on the main thread when the button is clicked.
    std::function<void()> onClose;

    void OnPointerDown(const engine::PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const engine::PointerEvent&, bool inside) override {
        const bool click = pressed_ && inside;
        pressed_ = false;
        if (click && onClose) {
            onClose();
        }
    }
    float Shade() const override { return pressed_ ? 0.8f : 1.0f; }

private:
    bool pressed_ = false;
};

}  // namespace platform
