#pragma once
// The glyphs the UI has drawn, rasterised once per face and pixel size into the rows of the
// UI atlas below the sprites (white, coverage in alpha), packed in shelves. When the area is
// full it is cleared and refilled with what the next frame draws. Owned by the UiPainter.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Image;

class GlyphCache {
public:
    struct Glyph {
        Vec4 uv{0.0f};         ///< u0, v0, u1, v1 in the atlas
        Vec2 offset{0.0f};     ///< top-left of the bitmap from the pen on the baseline, pixels
        Vec2 size{0.0f};       ///< bitmap size, pixels
        float advance = 0.0f;  ///< pen advance, pixels
    };
    static constexpr int kMaxPixelSize = 160;  ///< larger text is drawn scaled up from this

    /// Packs into atlas rows top..height-1; atlas must outlive the cache.
    GlyphCache(Image& atlas, int top);

    /// The glyph of a face (faceId 0..3) at a whole pixel size, rasterised on first use. Null
    /// when there is no room left: Reset, then draw the frame again.
    const Glyph* Find(const Font& font, int faceId, uint32_t codepoint, int pixelSize);
    /// Forgets every glyph and clears the area.
    void Reset();
    /// True once after the atlas pixels changed.
    bool TakeChanged();

private:
    static uint64_t KeyOf(int faceId, uint32_t codepoint, int pixelSize);

    Image& atlas_;
    int top_;
    int penX_ = 0;
    int penY_ = 0;
    int shelfHeight_ = 0;
    bool changed_ = false;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> coverage_;  // one glyph's bitmap, reused
};

}  // namespace engine
