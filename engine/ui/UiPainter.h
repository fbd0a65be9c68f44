#pragma once
// Turns laid-out widgets into the quads of the UI draw list: images (flat, sprite, nine-slice
// panels, horizontal/vertical/radial fill) and labels (glyphs of DejaVu Sans, regular or
// bold, wrapped and truncated as each label asks), all cut to the current clip rectangle
// (the masks around the widget). Sprites and glyphs share one atlas texture, so a whole UI usually
// draws in one run. The sprites are painted on a worker from construction on, and the first
// frame waits for them at Begin, so the window and the scene get ready meanwhile. Fonts load on
// the first label drawn; a missing font is logged once and its labels are not drawn. Owned by
// the UiSystem.

#include <array>
#include <memory>
#include <string>

#include "engine/core/BackgroundWorker.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBox.h"

namespace engine {

class Label;
class UiImage;

struct UiFontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class UiPainter {
public:
    static constexpr int kAtlasSize = 1024;  ///< pixels on each side

    UiPainter(UiDrawList& list, UiFontFiles fonts);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Starts a frame: the list's quads are emptied. The first one waits for the sprites.
    void Begin();
    /// Everything painted from now on is cut to this screen box (UiBox::Everything(): no cut).
    void SetClip(const UiBox& clip);
    /// shade multiplies the colour (a held button darkens); alpha multiplies its opacity.
    void PaintImage(const UiImage& image, const UiBox& box, float screenScale, float alpha,
                    float shade);
    void PaintLabel(const Label& label, const UiBox& box, float screenScale, float alpha);
    /// Ends the frame. False when the glyph area ran out mid-frame: it has been cleared, and
    /// the frame must be painted again from Begin.
    bool End();

private:
    void LoadFonts();
    void Quad(Vec2 min, Vec2 max, Vec4 uv, Color color, UiTextureId texture);
    void ClippedQuad(Vec2 min, Vec2 max, Vec4 uv, const UiBox& clip, Color color,
                     UiTextureId texture);
    /// A triangle cut to the clip, as quads; uv spans box the way it spans the image.
    void ClippedTriangle(const std::array<Vec2, 3>& corners, const UiBox& box, Vec4 uv, Color color,
                         UiTextureId texture);
    void RadialFill(const UiBox& box, Vec4 uv, float amount, Color color, UiTextureId texture);

    UiDrawList& list_;
    UiFontFiles fontFiles_;
    std::shared_ptr<engine::Image> atlas_;
    UiTextureId texture_ = kUiNoTexture;
    SpriteAtlas sprites_;
    bool spritesWaited_ = false;
    GlyphCache glyphs_;
    Font regular_;
    Font bold_;
    bool fontsTried_ = false;
    bool overflowed_ = false;
    UiBox clip_ = UiBox::Everything();
    // Last: stopped and joined before the atlas its job paints goes.
    BackgroundWorker spritePainter_{"ui sprites"};
    BackgroundWorker::Ticket spritesPainted_ = 0;
};

}  // namespace engine
