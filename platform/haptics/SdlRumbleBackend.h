#pragma once
// Rumble through SDL: the first connected game controller that can rumble (on a phone port,
// the platform's vibrator takes this place). Owned by Haptics.

#include <memory>
#include <string>

#include "platform/haptics/HapticBackend.h"

typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class SdlRumbleBackend final : public HapticBackend {
public:
    /// Null when no controller with rumble is connected.
    static std::unique_ptr<SdlRumbleBackend> Open();
    ~SdlRumbleBackend() override;

    const char* Name() const override { return name_.c_str(); }
    void Rumble(float lowMotor, float highMotor, uint32_t durationMs) override;

private:
    explicit SdlRumbleBackend(SDL_GameController* controller);

    SDL_GameController* controller_;
    std::string name_;
};

}  // namespace platform
