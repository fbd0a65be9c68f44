/*
 * Looks glyphs up by face, code point and size, and on a miss draws them into the atlas and
 * remembers where they went. Glyphs go left to right on a shelf as tall as its tallest glyph, and
 * a new shelf opens below when the row is full. Single glyphs are never evicted; Reset empties the
 * whole area. Both drawing and Reset raise the changed flag that TakeChanged reads and clears.
 */
#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Image.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // transparent texels between glyphs keep filtering clean
}

GlyphCache::GlyphCache(Image& atlas, int top) : atlas_(atlas), top_(top) {
    glyphs_.reserve(512);
    Reset();
}

uint64_t GlyphCache::KeyOf(int faceId, uint32_t codepoint, int pixelSize) {
    // The code point takes bits 0-23, the size starts at bit 24 and the face at bit 40, so the
    // parts cannot overlap: sizes are clamped to 160 before they get here.
    return (static_cast<uint64_t>(faceId & 3) << 40) | (static_cast<uint64_t>(pixelSize) << 24) |
           (codepoint & 0xFFFFFFu);
}

void GlyphCache::Reset() {
    glyphs_.clear();
    penX_ = kPadding;
    penY_ = top_ + kPadding;
    shelfHeight_ = 0;
    // Rows above top_ hold other images and are left alone.
    for (int y = top_; y < atlas_.Height(); ++y) {
        std::memset(atlas_.At(0, y), 0, static_cast<size_t>(atlas_.Width()) * 4);
    }
    changed_ = true;
}

bool GlyphCache::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

const GlyphCache::Glyph* GlyphCache::Find(const Font& font, int faceId, uint32_t codepoint,
                                          int pixelSize) {
    // Clamped before the key is built, so every size above the limit shares one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = KeyOf(faceId, codepoint, pixelSize);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    const float size = static_cast<float>(pixelSize);
    const int index = font.GlyphIndex(codepoint);
    const Font::GlyphBox box = font.Box(index, size);
    const int w = std::max(0, box.x1 - box.x0);
    const int h = std::max(0, box.y1 - box.y0);
    if (penX_ + w + kPadding > atlas_.Width()) {  // next shelf
        penX_ = kPadding;
        penY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    // Nothing has been drawn or stored yet, so the same glyph can be asked for again after a
    // Reset.
    if (penY_ + h + kPadding > atlas_.Height()) {
        return nullptr;
    }
    Glyph glyph;
    glyph.advance = font.Advance(index, size);
    glyph.offset = Vec2(box.x0, box.y0);
    glyph.size = Vec2(w, h);
    // A glyph without pixels, such as a space, skips drawing but is still stored for its advance.
    if (w > 0 && h > 0) {
        coverage_.assign(static_cast<size_t>(w) * h, 0);
        font.Render(index, size, coverage_.data(), w, h, w);
        for (int y = 0; y < h; ++y) {
            uint8_t* row = atlas_.At(penX_, penY_ + y);
            for (int x = 0; x < w; ++x) {
                row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                row[x * 4 + 3] = coverage_[static_cast<size_t>(y) * w + x];
            }
        }
        const Vec2 texel(1.0f / atlas_.Width(), 1.0f / atlas_.Height());
        glyph.uv = Vec4(Vec2(penX_, penY_) * texel, Vec2(penX_ + w, penY_ + h) * texel);
        changed_ = true;
    }
    penX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    // Map growth does not move elements, so the pointer holds until Reset clears them.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
