#pragma once
// Turns SDL's mouse, touch and keyboard events into InputEvents: positions in framebuffer
// pixels (SDL reports window points for the mouse and 0..1 fractions for fingers), finger
// ids folded into small pointer ids, scancodes (key positions, so WASD stays WASD on any
// layout) into Keys, and the mouse events SDL makes up from touches dropped. The window's
// event pump hands it every event; owned by the desktop runtime.

#include <array>
#include <cstdint>

union SDL_Event;

namespace engine {

class InputEvents;
class Screen;

class SdlInputBackend {
public:
    /// screen: the framebuffer size and pixels per point; null counts points as pixels
    /// (fingers then map onto 1920×1080).
    SdlInputBackend(InputEvents& sink, const Screen* screen) : sink_(sink), screen_(screen) {}

    /// Forwards the event if it is input; ignores anything else.
    void Handle(const SDL_Event& event);

private:
    static constexpr int kMaxFingers = 9;

    int FingerPointer(int64_t fingerId, bool claim);

    InputEvents& sink_;
    const Screen* screen_;
    std::array<int64_t, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
};

}  // namespace engine
