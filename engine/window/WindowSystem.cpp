/*
 * Pumps the events first and measures the window afterwards, so a resize handled this frame
 * already shows in the Screen that later systems read.
 */
#include "engine/window/WindowSystem.h"

#include "engine/render/Screen.h"
#include "engine/window/Window.h"

namespace engine {

WindowSystem::WindowSystem(World& world, Window& window, Screen& screen)
    : world_(world), window_(window), screen_(screen) {
    screen_.Set(window_.DrawableSize(), window_.PixelsPerPoint());
}

void WindowSystem::OnFrameBegin() {
    window_.PumpEvents(world_);
    screen_.Set(window_.DrawableSize(), window_.PixelsPerPoint());
}

}  // namespace engine
