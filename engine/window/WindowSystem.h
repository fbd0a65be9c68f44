#pragma once
// Phase 1 of every frame on a desktop: pumps the window's events into the world and keeps
// the Screen service at the window's framebuffer size. Owned by the World as a subsystem;
// add it before the input systems that read the frame's events.

#include "engine/loop/Subsystem.h"

namespace engine {

class Screen;
class Window;
class World;

class WindowSystem final : public Subsystem {
public:
    /// window and screen must outlive the system.
    WindowSystem(World& world, Window& window, Screen& screen);
    void OnFrameBegin() override;

private:
    World& world_;
    Window& window_;
    Screen& screen_;
};

}  // namespace engine
