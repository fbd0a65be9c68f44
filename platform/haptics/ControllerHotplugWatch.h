#pragma once
// Tells Haptics that a game controller was plugged in after start-up, so it can look again for
// one that rumbles. Holds SDL's controller subsystem while it lives (SDL only reports
// controllers being added while that subsystem is up) and watches SDL's event queue for the
// controller-added event. Owned by Haptics.

#include <atomic>
#include <memory>

union SDL_Event;

namespace platform {

class ControllerHotplugWatch {
public:
    /// Null when SDL's controller subsystem cannot start (no controller can ever appear then).
    static std::unique_ptr<ControllerHotplugWatch> Start();
    ~ControllerHotplugWatch();

    ControllerHotplugWatch(const ControllerHotplugWatch&) = delete;
    ControllerHotplugWatch& operator=(const ControllerHotplugWatch&) = delete;

    /// True once per batch of controllers added since the last call.
    bool TakeAdded() { return added_.exchange(false); }

private:
    ControllerHotplugWatch() = default;
    // SDL calls watchers from whichever thread pushes the event, hence the atomic flag.
    static int OnEvent(void* self, SDL_Event* event);

    std::atomic<bool> added_{false};
};

}  // namespace platform
