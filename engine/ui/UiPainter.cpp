#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineBreaker.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A point on the border of the square [-1, 1]² in the direction of an angle measured
// clockwise from straight up (screen y is down).
Vec2 SquarePoint(float degrees) {
    // Dividing by the larger component pushes the unit vector out to the square's border. At 45°
    // it gives (1, -1), the top right corner; at 30° (0.5, -0.87) becomes (0.58, -1), on the top
    // edge.
    const float a = degrees * kPi / 180.0f;
    const Vec2 d(std::sin(a), -std::cos(a));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

UiPainter::UiPainter(UiDrawList& list, UiFontFiles fonts)
    : list_(list),
      fontFiles_(std::move(fonts)),
      atlas_(std::make_shared<engine::Image>(kAtlasSize, kAtlasSize)),
      texture_(list.AddTexture(atlas_)),
      sprites_(kAtlasSize, kAtlasSize),
      glyphs_(*atlas_, SpriteAtlas::kHeight) {
    // Nothing reads or writes the atlas before Begin has waited for this job.
    spritesPainted_ = spritePainter_.Submit([this] { sprites_.Paint(*atlas_); });
}

UiPainter::~UiPainter() {
    list_.RemoveTexture(texture_);
}

void UiPainter::Begin() {
    if (!spritesWaited_) {
        spritePainter_.Wait(spritesPainted_);
        spritePainter_.Stop();  // its one job is done: the thread goes
        spritesWaited_ = true;
    }
    list_.Clear();
    clip_ = UiBox::Everything();
}

// The overflow flag outlives Begin and is cleared here, so each attempt at a frame must finish
// with End. After a reset the texture is marked changed at once, since its glyphs are no longer
// the ones last handed over.
bool UiPainter::End() {
    if (overflowed_) {
        glyphs_.Reset();
        overflowed_ = false;
        list_.MarkTextureChanged(texture_);
        return false;
    }
    if (glyphs_.TakeChanged()) {
        list_.MarkTextureChanged(texture_);
    }
    return true;
}

void UiPainter::LoadFonts() {
    // Set before loading, so a missing font is tried and logged once rather than for each label.
    fontsTried_ = true;
    if (!regular_.Load(fontFiles_.regular)) {
        Log::ErrorF("UI: cannot read the font \"{}\"; labels are not drawn", fontFiles_.regular);
    }
    if (!bold_.Load(fontFiles_.bold) && regular_.IsLoaded()) {
        Log::WarningF("UI: cannot read the font \"{}\"; bold labels use the regular face",
                      fontFiles_.bold);
    }
}

void UiPainter::SetClip(const UiBox& clip) {
    clip_ = clip;
}

void UiPainter::Quad(Vec2 min, Vec2 max, Vec4 uv, Color color, UiTextureId texture) {
    ClippedQuad(min, max, uv, clip_, color, texture);
}

void UiPainter::ClippedQuad(Vec2 min, Vec2 max, Vec4 uv, const UiBox& clip, Color color,
                            UiTextureId texture) {
    // The caller's box (a partial fill, say) can only narrow the current clip, never widen it.
    const UiBox cut = clip.Intersect(clip_);
    const Vec2 lo = glm::max(min, cut.min);
    const Vec2 hi = glm::min(max, cut.max);
    // Leaving here also protects the divisions below: a quad with zero width or height never gets
    // past this test, so size is positive on both axes.
    if (lo.x >= hi.x || lo.y >= hi.y) {
        return;
    }
    // Cutting the quad cuts its texture coordinates in proportion.
    const Vec2 size = max - min;
    const Vec2 uv0(uv.x, uv.y);
    const Vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
    // t0 and t1 are the cut corners as fractions of the full quad. A quad from x 100 to 200 cut to
    // 125..200 has t0.x = 0.25 and t1.x = 1, so it shows the right three quarters of its uv range.
    const Vec2 t0 = (lo - min) / size;
    const Vec2 t1 = (hi - min) / size;
    list_.Add(
        UiQuad::Rect(lo, hi - lo, color, texture, Vec4(uv0 + t0 * uvSize, uv0 + t1 * uvSize)));
}

void UiPainter::ClippedTriangle(const std::array<Vec2, 3>& corners, const UiBox& box, Vec4 uv,
                                Color color, UiTextureId texture) {
    // Sutherland-Hodgman against the clip's four edges: a triangle cut by a rectangle has at
    // most seven corners.
    constexpr int kMaxCorners = 7 + 4;
    std::array<Vec2, kMaxCorners> polygon{};
    std::array<Vec2, kMaxCorners> next{};
    int count = 3;
    std::copy(corners.begin(), corners.end(), polygon.begin());
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        // Edges run left, top, right, bottom: axis 0 is x and 1 is y, and the first two edges keep
        // what is above the minimum, the last two what is below the maximum.
        const int axis = edge % 2;
        const bool keepAbove = edge < 2;
        const float limit = keepAbove ? clip_.min[axis] : clip_.max[axis];
        const auto inside = [&](Vec2 p) { return keepAbove ? p[axis] >= limit : p[axis] <= limit; };
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 a = polygon[i];
            const Vec2 b = polygon[(i + 1) % count];
            if (inside(a)) {
                next[kept++] = a;
            }
            // A crossing is added only when the two ends lie on different sides, so b[axis] -
            // a[axis] cannot be zero here.
            if (inside(a) != inside(b)) {
                const float t = (limit - a[axis]) / (b[axis] - a[axis]);
                next[kept++] = a + (b - a) * t;
            }
        }
        count = kept;
        polygon = next;
    }
    // Texture coordinates follow position linearly across the widget's box.
    const Vec2 uv0(uv.x, uv.y);
    const Vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
    const auto uvAt = [&](Vec2 p) { return uv0 + (p - box.min) / box.Size() * uvSize; };
    // The cut polygon is convex, so a fan from its first corner covers it. Each triangle goes out
    // as a quad with the last corner repeated; fewer than three corners add nothing.
    for (int i = 1; i + 1 < count; ++i) {
        UiQuad q;
        q.corners = {polygon[0], polygon[i], polygon[i + 1], polygon[i + 1]};
        q.uvs = {uvAt(polygon[0]), uvAt(polygon[i]), uvAt(polygon[i + 1]), uvAt(polygon[i + 1])};
        q.color = color;
        q.texture = texture;
        list_.Add(q);
    }
}

void UiPainter::RadialFill(const UiBox& box, Vec4 uv, float amount, Color color,
                           UiTextureId texture) {
    const Vec2 centre = box.Center();
    const Vec2 half = box.Size() * 0.5f;
    const float end = amount * 360.0f;
    // In the unit square each 45° wedge meets one straight edge, so a triangle covers it.
    for (int k = 0; k < 8 && k * 45.0f < end; ++k) {
        const Vec2 p0 = SquarePoint(k * 45.0f);
        const Vec2 p1 = SquarePoint(std::min((k + 1) * 45.0f, end));
        ClippedTriangle({centre, centre + p0 * half, centre + p1 * half}, box, uv, color, texture);
    }
}

void UiPainter::PaintImage(const UiImage& image, const UiBox& box, float screenScale, float alpha,
                           float shade) {
    Color color = image.Color();
    color = Color(Vec3(color) * shade, color.w * alpha);
    const float fill = image.FillAmount();
    if (color.w <= 0.0f || fill <= 0.0f || box.Size().x <= 0.0f || box.Size().y <= 0.0f) {
        return;
    }
    const SpriteAtlas::Sprite* sprite =
        image.Sprite().empty() ? nullptr : sprites_.Find(image.Sprite());
    const UiTextureId texture = sprite ? texture_ : kUiNoTexture;
    const Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
    if (image.FillMethod() == FillMethod::Radial && fill < 1.0f) {
        RadialFill(box, uv, fill, color, texture);
        return;
    }
    // A partial straight fill narrows the clip, not the quad, so the sprite is cut instead of
    // squeezed. With y running down, filling from the bottom raises the top edge: 0.25 of a box
    // from y 100 to 300 leaves 250..300.
    UiBox clip = box;
    if (fill < 1.0f && image.FillMethod() == FillMethod::Horizontal) {
        clip.max.x = box.min.x + fill * box.Size().x;
    } else if (fill < 1.0f) {
        clip.min.y = box.max.y - fill * box.Size().y;
    }
    if (!sprite || sprite->border <= 0.0f) {
        ClippedQuad(box.min, box.max, uv, clip, color, texture);
        return;
    }
    // Nine slices: the corners keep their size in reference pixels, the edges stretch.
    const float b =
        std::min({sprite->border * screenScale, box.Size().x * 0.5f, box.Size().y * 0.5f});
    const Vec2 ub = sprite->border / sprite->pixelSize * Vec2(uv.z - uv.x, uv.w - uv.y);
    const float xs[4] = {box.min.x, box.min.x + b, box.max.x - b, box.max.x};
    const float ys[4] = {box.min.y, box.min.y + b, box.max.y - b, box.max.y};
    const float us[4] = {uv.x, uv.x + ub.x, uv.z - ub.x, uv.z};
    const float vs[4] = {uv.y, uv.y + ub.y, uv.w - ub.y, uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ClippedQuad(Vec2(xs[col], ys[row]), Vec2(xs[col + 1], ys[row + 1]),
                        Vec4(us[col], vs[row], us[col + 1], vs[row + 1]), clip, color, texture);
        }
    }
}

void UiPainter::PaintLabel(const Label& label, const UiBox& box, float screenScale, float alpha) {
    const std::string_view text = label.Text();
    Color color = label.Color();
    color.w *= alpha;
    const float pixelSize = label.FontSize() * screenScale;
    if (text.empty() || color.w <= 0.0f || pixelSize < 1.0f) {
        return;
    }
    if (!fontsTried_) {
        LoadFonts();
    }
    const bool useBold = label.IsBold() && bold_.IsLoaded();
    const Font& font = useBold ? bold_ : regular_;
    if (!font.IsLoaded()) {
        return;
    }
    const int faceId = useBold ? 1 : 0;
    // Glyphs are rasterised at whole pixel sizes and the rest is made up by scaling the quads:
    // 17.6 uses size 18 at scale 0.978. Sizes above the cache's maximum are enlarged from that
    // maximum.
    const int rasterSize =
        std::clamp(static_cast<int>(std::lround(pixelSize)), 1, GlyphCache::kMaxPixelSize);
    const float scale = pixelSize / static_cast<float>(rasterSize);
    const Font::LineMetrics metrics = font.Metrics(static_cast<float>(rasterSize));
    const float lineHeight = metrics.lineHeight * scale;
    bool atlasFull = false;
    // Measuring also fetches the glyph, so the counting pass below fills the cache and notices a
    // full atlas before any quad of this label is added.
    const auto advance = [&](uint32_t codepoint) {
        const GlyphCache::Glyph* g = glyphs_.Find(font, faceId, codepoint, rasterSize);
        atlasFull = atlasFull || !g;
        return g ? g->advance * scale : 0.0f;
    };
    const float wrapWidth = label.Wrap() == TextWrap::Word ? box.Size().x : 0.0f;
    LineBreaker::Line line;
    int lines = 0;
    for (LineBreaker counter(text, wrapWidth); counter.Next(advance, &line);) {
        ++lines;
    }
    if (atlasFull) {
        overflowed_ = true;
        return;
    }
    const bool truncate = label.Overflow() == TextOverflow::Truncate;
    if (truncate) {
        // Only whole lines, and nothing past the sides.
        const int fit = static_cast<int>(std::floor(box.Size().y / lineHeight + 1e-3f));
        lines = std::min(lines, std::max(fit, 0));
    }
    // Put back at the end of the function; a return added in between would leave the label's box
    // as the clip for later painting.
    const UiBox outerClip = clip_;
    if (truncate) {
        clip_ = clip_.Intersect(box);
    }
    const Vec2 align = glm::clamp(label.Alignment(), Vec2(0.0f), Vec2(1.0f));
    // Uses the line count after truncation, so the lines shown are what gets aligned. Two lines of
    // 20 in a box 100 high, aligned at 0.5, start 30 below its top.
    const float top = box.min.y + (box.Size().y - lines * lineHeight) * align.y;
    LineBreaker breaker(text, wrapWidth);
    for (int row = 0; row < lines && breaker.Next(advance, &line); ++row) {
        float x = box.min.x + (box.Size().x - line.width) * align.x;
        float baseline = top + metrics.ascent * scale + row * lineHeight;
        if (scale == 1.0f) {  // glyphs drawn at their raster size stay sharp on whole pixels
            x = std::round(x);
            baseline = std::round(baseline);
        }
        for (size_t i = 0; i < line.text.size();) {
            // The pointer is used unchecked, relying on the counting pass having found these same
            // glyphs at this size.
            const GlyphCache::Glyph* g =
                glyphs_.Find(font, faceId, NextCodepoint(line.text, i), rasterSize);
            // A glyph without a picture, such as a space, adds no quad but still moves the pen.
            if (g->size.x > 0.0f) {
                const Vec2 at(x + g->offset.x * scale, baseline + g->offset.y * scale);
                Quad(at, at + g->size * scale, g->uv, color, texture_);
            }
            x += g->advance * scale;
        }
    }
    clip_ = outerClip;
}

}  // namespace engine
