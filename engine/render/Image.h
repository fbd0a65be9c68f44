#pragma once
// An RGBA8 picture in memory: UI textures (font atlas, generated sprites) and screenshots.
// Owned by whoever made it; the renderer copies it to the GPU.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Image {
public:
    Image() = default;
    /// A width × height image filled with one colour (channels 0..1).
    Image(int width, int height, Color fill = Color(0.0f));

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    /// Rows top to bottom, 4 bytes per pixel (R, G, B, A), no padding.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

    /// The pixel at column x, row y (row 0 at the top); x, y must be inside.
    const uint8_t* At(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }

    /// Writes a PNG; false (with the reason logged) when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
