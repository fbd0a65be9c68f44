#include "platform/haptics/SdlRumbleBackend.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

std::unique_ptr<SdlRumbleBackend> SdlRumbleBackend::Open() {
    // SDL counts the starts of a subsystem: the backend holds one start of the controller
    // subsystem for as long as it lives, whoever else holds it too (the window owns SDL itself,
    // Haptics' hotplug watch holds the same subsystem).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller)) {
            return std::unique_ptr<SdlRumbleBackend>(new SdlRumbleBackend(controller));
        }
        if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

SdlRumbleBackend::SdlRumbleBackend(SDL_GameController* controller) : controller_(controller) {
    const char* name = SDL_GameControllerName(controller);
    name_ = name ? name : "game controller";
}

SdlRumbleBackend::~SdlRumbleBackend() {
    SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleBackend::Rumble(float lowMotor, float highMotor, uint32_t durationMs) {
    const auto level = [](float v) {
        return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
    };
    SDL_GameControllerRumble(controller_, level(lowMotor), level(highMotor), durationMs);
}

}  // namespace platform
