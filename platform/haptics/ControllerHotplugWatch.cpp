/*
 * Start brings up the controller subsystem and registers OnEvent, which sets a flag that TakeAdded
 * reads and clears; the destructor undoes both steps in reverse.
 */
#include "platform/haptics/ControllerHotplugWatch.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<ControllerHotplugWatch> ControllerHotplugWatch::Start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    std::unique_ptr<ControllerHotplugWatch> watch(new ControllerHotplugWatch());
    SDL_AddEventWatch(&ControllerHotplugWatch::OnEvent, watch.get());
    return watch;
}

ControllerHotplugWatch::~ControllerHotplugWatch() {
    // SDL holds a raw pointer to this object, so the watch must go before the object does.
    SDL_DelEventWatch(&ControllerHotplugWatch::OnEvent, this);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int ControllerHotplugWatch::OnEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_CONTROLLERDEVICEADDED) {
        static_cast<ControllerHotplugWatch*>(self)->added_.store(true);
    }
    return 0;  // a watcher's return value is ignored; the event stays queued for the window
}

}  // namespace platform
