#pragma once
// The size of what is drawn on: the window's framebuffer in pixels (or the headless
// stand-in), and how many framebuffer pixels one window point holds (high-DPI displays).
// Owned by the desktop runtime (or the headless runner) and published as the world service
// Screen; the window keeps it current as it is resized.

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    /// Framebuffer size in pixels.
    Vec2 Size() const { return size_; }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    /// Framebuffer pixels per window point: multiply pointer positions of the platform's
    /// events (in points) by this to get the pixels UI quads are placed in.
    float PixelsPerPoint() const { return pixelsPerPoint_; }

    void Set(Vec2 sizePixels, float pixelsPerPoint = 1.0f) {
        size_ = sizePixels;
        pixelsPerPoint_ = pixelsPerPoint;
    }

private:
    Vec2 size_{1280.0f, 720.0f};
    float pixelsPerPoint_ = 1.0f;
};

}  // namespace engine
