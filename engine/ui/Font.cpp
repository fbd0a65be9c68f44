/*
 * Loads a whole font file into memory and answers measuring and drawing requests from it through
 * stb_truetype. Load must succeed before any of the other calls, since they pass the parsed info
 * on without checking it. Font units become pixels through one shared scale, so metrics, advances,
 * boxes and bitmaps of the same pixel size agree with each other.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>

namespace engine {

namespace {
constexpr size_t kMaxFontBytes = 32u << 20;
}

// Defined here, where stbtt_fontinfo is a complete type, because unique_ptr needs that to delete
// it.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    // Dropped before the buffer changes: stb_truetype keeps a pointer into data_ rather than a
    // copy, so the old info must not outlive the old bytes.
    info_.reset();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    // Sized from the file, not from the limit: zeroing the limit's worth of memory for each
    // face cost the first frame a few tens of milliseconds.
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so the signed test has to come before the cast.
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxFontBytes) {
        return false;
    }
    data_.resize(static_cast<size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(size));
    if (file.gcount() != size) {
        data_.clear();
        return false;
    }
    auto info = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset)) {
        data_.clear();
        return false;
    }
    // Set only once parsing has succeeded, which is what lets IsLoaded test this pointer alone.
    info_ = std::move(info);
    return true;
}

float Font::Scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize);
}

Font::LineMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    const float scale = Scale(pixelSize);
    // Descent is negative below the baseline, so subtracting it adds: 900 - (-200) + 0 gives 1100
    // font units per line.
    return {ascent * scale, (ascent - descent + gap) * scale};
}

int Font::GlyphIndex(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return advance * Scale(pixelSize);
}

Font::GlyphBox Font::Box(int glyph, float pixelSize) const {
    GlyphBox box;
    const float scale = Scale(pixelSize);
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void Font::Render(int glyph, float pixelSize, uint8_t* out, int width, int height,
                  int stride) const {
    const float scale = Scale(pixelSize);
    stbtt_MakeGlyphBitmap(info_.get(), out, width, height, stride, scale, scale, glyph);
}

}  // namespace engine
