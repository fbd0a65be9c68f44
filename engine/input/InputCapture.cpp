/*
 * Gives a hold back to the InputSystem through a weak pointer, so a capture that outlives the
 * system has nothing to release.
 */
#include "engine/input/InputCapture.h"

#include "engine/input/InputSystem.h"

namespace engine {

InputCapture& InputCapture::operator=(InputCapture&& other) noexcept {
    if (this != &other) {
        // Ends the old hold first; the move then empties other, so the hold is released once.
        Release();
        system_ = std::move(other.system_);
        scope_ = other.scope_;
    }
    return *this;
}

void InputCapture::Release() {
    if (std::shared_ptr<InputSystem> system = system_.lock()) {
        system->ReleaseCapture(scope_);
    }
    system_.reset();
}

bool InputCapture::BackKeyDown() const {
    const std::shared_ptr<InputSystem> system = system_.lock();
    return system && system->Platform().BackKeyWentDown();
}

}  // namespace engine
