#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteShapes.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A built-in sprite's name and its place in atlas pixels. Paint is a template that reads only x,
// y, w and h, so a Cell serves it as well as an Area. The border of 28 on the 64 pixel panel
// covers its 2 pixel margin and 24 pixel corners, leaving 8 pixels to stretch.
struct Cell {
    const char* name;
    int x, y, w, h;
    float border;
};

// Where each sprite is painted; the order matches SpriteAtlas::sprites_.
constexpr std::array<Cell, SpriteAtlas::kCount> kCells = {{
    {"rounded", 0, 0, 64, 64, 28.0f},
    {"circle", 64, 0, 128, 128, 0.0f},
    {"star", 192, 0, 128, 128, 0.0f},
    {"crosshair", 64, 128, 128, 128, 0.0f},
    {"switchOn", 192, 128, 128, 64, 0.0f},
    {"switchOff", 192, 192, 128, 64, 0.0f},
    {"check", 448, 0, 64, 64, 0.0f},
    {"hitMarker", 448, 64, 64, 64, 0.0f},
}};

using sprite::Circle;
using sprite::Paint;
using sprite::Polygon;
using sprite::RoundedBox;
using sprite::Segment;

std::array<Vec2, 10> StarPoints(Vec2 c, float outer, float inner) {
    std::array<Vec2, 10> points;
    for (size_t i = 0; i < points.size(); ++i) {
        // Starts straight up, as y grows downwards, and turns 36 degrees a step, with even points
        // on the outer radius and odd ones on the inner.
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points[i] = c + Vec2(std::cos(angle), std::sin(angle)) * r;
    }
    return points;
}

void PaintSprites(Image& image) {
    const Color white(1.0f);
    const Color outline(0.0f, 0.0f, 0.0f, 0.55f);

    const Cell& rounded = kCells[0];
    Paint(image, rounded, white, [](Vec2 p) { return RoundedBox(p, Vec2(32), Vec2(30), 24.0f); });

    Paint(image, kCells[1], white, [](Vec2 p) { return Circle(p, Vec2(64), 61.0f); });

    const auto star = StarPoints(Vec2(64.0f, 67.0f), 61.0f, 26.0f);
    Paint(image, kCells[2], white, [&](Vec2 p) { return Polygon(p, star); });

    // Crosshair: four thin arms around an open middle and a centre dot, white on a dark
    // outline so it reads on glass and on bright walls alike; the open middle leaves the target
    // under it in sight.
    const Cell& cross = kCells[3];
    const auto crossShape = [](Vec2 p) {
        const Vec2 c(64.0f);
        float d = Circle(p, c, 6.0f);
        d = std::min(d, Segment(p, c + Vec2(0, -60), c + Vec2(0, -24), 3.5f));
        d = std::min(d, Segment(p, c + Vec2(0, 24), c + Vec2(0, 60), 3.5f));
        d = std::min(d, Segment(p, c + Vec2(-60, 0), c + Vec2(-24, 0), 3.5f));
        return std::min(d, Segment(p, c + Vec2(24, 0), c + Vec2(60, 0), 3.5f));
    };
    Paint(image, cross, outline, [&](Vec2 p) { return crossShape(p) - 2.5f; });
    Paint(image, cross, white, crossShape);

    // Hit marker: four short diagonal strokes around the middle, drawn over the crosshair.
    const auto markerShape = [](Vec2 p) {
        const Vec2 c(32.0f);
        float d = 1e3f;
        for (const Vec2 dir : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
            d = std::min(d, Segment(p, c + dir * 11.0f, c + dir * 27.0f, 3.0f));
        }
        return d;
    };
    Paint(image, kCells[7], outline, [&](Vec2 p) { return markerShape(p) - 2.0f; });
    Paint(image, kCells[7], white, markerShape);

    // On/off switches: a pill with its knob at the right (on) or, dimmed, at the left (off).
    const auto pill = [](Vec2 p) { return RoundedBox(p, Vec2(64, 32), Vec2(62, 30), 30.0f); };
    Paint(image, kCells[4], white, pill);
    Paint(image, kCells[4], Color(0.15f, 0.15f, 0.2f, 1.0f),
          [](Vec2 p) { return Circle(p, Vec2(96, 32), 24.0f); });
    Paint(image, kCells[5], Color(1.0f, 1.0f, 1.0f, 0.45f), pill);
    Paint(image, kCells[5], Color(0.15f, 0.15f, 0.2f, 1.0f),
          [](Vec2 p) { return Circle(p, Vec2(32, 32), 24.0f); });

    // A tick for toggles.
    Paint(image, kCells[6], white, [](Vec2 p) {
        return std::min(Segment(p, Vec2(10, 34), Vec2(26, 50), 5.0f),
                        Segment(p, Vec2(26, 50), Vec2(54, 16), 5.0f));
    });
}

// The free areas the added sprites are painted into: each sprite goes left to right into the
// first area with room for it.
constexpr std::array<sprite::Area, 3> kAddedAreas = {{
    {320, 0, 128, 128},
    {320, 128, 192, 128},
    {0, 64, 64, 192},
}};

// Built on first use, so AddRecipe also works from another file's static initialiser, whatever
// order those run in.
std::vector<SpriteAtlas::Recipe>& Recipes() {
    static std::vector<SpriteAtlas::Recipe> recipes;
    return recipes;
}

}  // namespace

// The first recipe of a name wins, and a built-in name can't be replaced.
void SpriteAtlas::AddRecipe(Recipe recipe) {
    if (!IsKnown(recipe.name)) {
        Recipes().push_back(std::move(recipe));
    }
}

bool SpriteAtlas::IsKnown(std::string_view name) {
    return std::any_of(kCells.begin(), kCells.end(),
                       [&](const Cell& cell) { return name == cell.name; }) ||
           std::any_of(Recipes().begin(), Recipes().end(),
                       [&](const Recipe& recipe) { return name == recipe.name; });
}

SpriteAtlas::SpriteAtlas(int atlasWidth, int atlasHeight)
    : atlasWidth_(atlasWidth), atlasHeight_(atlasHeight) {
    SHATTER_ASSERT(atlasWidth >= kWidth && atlasHeight >= kHeight,
                   "make the UI atlas at least kWidth x kHeight");
    const Vec2 texel(1.0f / atlasWidth, 1.0f / atlasHeight);
    for (size_t i = 0; i < kCells.size(); ++i) {
        const Cell& cell = kCells[i];
        sprites_[i].uv =
            Vec4(Vec2(cell.x, cell.y) * texel, Vec2(cell.x + cell.w, cell.y + cell.h) * texel);
        sprites_[i].pixelSize = Vec2(cell.w, cell.h);
        sprites_[i].border = cell.border;
    }
    std::array<int, kAddedAreas.size()> used{};  // pixels taken from each area's left
    for (const Recipe& recipe : Recipes()) {
        size_t i = 0;
        while (i < kAddedAreas.size() &&
               !(recipe.width > 0 && recipe.height > 0 && recipe.height <= kAddedAreas[i].h &&
                 used[i] + recipe.width <= kAddedAreas[i].w)) {
            ++i;
        }
        if (i == kAddedAreas.size()) {
            Log::ErrorF("UI sprite \"{}\" ({} x {} pixels) does not fit the atlas; not drawn",
                        recipe.name, recipe.width, recipe.height);
            continue;
        }
        const sprite::Area area{kAddedAreas[i].x + used[i], kAddedAreas[i].y, recipe.width,
                                recipe.height};
        Sprite added;
        added.uv =
            Vec4(Vec2(area.x, area.y) * texel, Vec2(area.x + area.w, area.y + area.h) * texel);
        added.pixelSize = Vec2(area.w, area.h);
        added_.push_back({recipe.name, added, area, recipe.paint});
        used[i] += recipe.width;
    }
}

void SpriteAtlas::Paint(engine::Image& atlas) const {
    SHATTER_ASSERT(atlas.Width() == atlasWidth_ && atlas.Height() == atlasHeight_,
                   "paint the sprites into an atlas of the size they were laid out for");
    PaintSprites(atlas);
    for (const AddedSprite& added : added_) {
        added.paint(atlas, added.area);
    }
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
    for (size_t i = 0; i < kCells.size(); ++i) {
        if (name == kCells[i].name) {
            return &sprites_[i];
        }
    }
    for (const AddedSprite& added : added_) {
        if (name == added.name) {
            return &added.sprite;
        }
    }
    return nullptr;
}

}  // namespace engine
