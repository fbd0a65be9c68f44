#pragma once
// A hold on the game's input, taken by whatever covers the game (a full-screen ad, a dialog:
// see InputModal): while any capture is held, every query of the platform Input and the
// on-screen Controls reads as nothing pressed, and presses still held when the last one goes
// stay unseen until they are let go, so they never fire on release. The UI still routes
// pointers (the cover's own buttons work). A full-screen cover takes the back key too; a
// dialog leaves it to the game. Move-only; released when it goes. Main thread.

#include <memory>

namespace engine {

class InputSystem;

class InputCapture {
public:
    enum class Scope {
        Everything,    ///< the back key too: only the holder sees it (BackKeyDown)
        LeaveBackKey,  ///< the game still reads the back key
    };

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
    InputCapture(std::weak_ptr<InputSystem> system, Scope scope)
        : system_(std::move(system)), scope_(scope) {}

    std::weak_ptr<InputSystem> system_;
    Scope scope_ = Scope::Everything;
};

}  // namespace engine
