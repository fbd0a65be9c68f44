#pragma once
// One TrueType face read from a file (DejaVu Sans), measured and rasterised with
// stb_truetype. Owned by the UiPainter; sizes are in pixels of the em square.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

class Font {
public:
    struct LineMetrics {
        float ascent = 0.0f;      ///< pixels above the baseline
        float lineHeight = 0.0f;  ///< pixels from one baseline to the next
    };
    struct GlyphBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< bitmap box relative to the pen, y down
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads the file; false (with nothing loaded) when it is missing, too large or not a font.
    bool Load(const std::string& path);
    bool IsLoaded() const { return info_ != nullptr; }

    LineMetrics Metrics(float pixelSize) const;
    /// The face's glyph for a code point (0, the missing-glyph box, when it has none).
    int GlyphIndex(uint32_t codepoint) const;
    /// Pixels the pen moves after the glyph.
    float Advance(int glyph, float pixelSize) const;
    GlyphBox Box(int glyph, float pixelSize) const;
    /// Coverage 0..255 of the glyph's box into out (stride bytes per row).
    void Render(int glyph, float pixelSize, uint8_t* out, int width, int height, int stride) const;

private:
    float Scale(float pixelSize) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace engine
