#pragma once
// A hold on the game's input, taken by whatever covers the whole game (a full-screen ad):
// while any capture is held, every query of the platform Input and the on-screen Controls
// reads as nothing pressed, and presses still held when the last one goes stay unseen until
// they are let go, so they never fire on release. The UI still routes pointers (the cover's
// own buttons work). Move-only; released when it goes. Main thread.

#include <memory>

namespace engine {

class InputSystem;

class InputCapture {
public:
    /// Holds nothing.
    InputCapture() = default;
    ~InputCapture() { Release(); }
    InputCapture(InputCapture&& other) noexcept = default;
    InputCapture& operator=(InputCapture&& other) noexcept;
    InputCapture(const InputCapture&) = delete;
    InputCapture& operator=(const InputCapture&) = delete;

    /// False once released, or when the input system it was taken from has gone.
    bool IsHeld() const { return !system_.expired(); }
    /// Lets go; a second call does nothing.
    void Release();
    /// For the holder: the back key went down this frame (the game reads nothing of it).
    bool BackKeyDown() const;

private:
    friend class InputSystem;
    explicit InputCapture(std::weak_ptr<InputSystem> system) : system_(std::move(system)) {}

    std::weak_ptr<InputSystem> system_;
};

}  // namespace engine
