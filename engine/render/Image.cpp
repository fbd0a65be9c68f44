#include "engine/render/Image.h"

#include <algorithm>

#include <stb/stb_image_write.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

Image::Image(int width, int height, Color fill) : width_(width), height_(height) {
    SHATTER_ASSERT(width >= 0 && height >= 0, "image sizes are not negative");
    pixels_.resize(size_t(width) * height * 4);
    uint8_t rgba[4];
    for (int c = 0; c < 4; ++c) {
        rgba[c] = static_cast<uint8_t>(std::clamp(fill[c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // The resize has zeroed the pixels: a transparent black image (the UI atlas, a screenshot
    // buffer) is done.
    if (std::all_of(rgba, rgba + 4, [](uint8_t c) { return c == 0; })) {
        return;
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(rgba, rgba + 4, &pixels_[i]);
    }
}

bool Image::WritePng(const std::string& path) const {
    if (IsEmpty()) {
        Log::ErrorF("{}: cannot write an empty image", path);
        return false;
    }
    // stb returns 0 on failure. The last argument is the row stride in bytes.
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        Log::ErrorF("{}: cannot write the PNG file", path);
        return false;
    }
    return true;
}

}  // namespace engine
