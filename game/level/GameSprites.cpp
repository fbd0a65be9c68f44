#include "game/level/GameSprites.h"

#include <algorithm>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteShapes.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::sprite::Area;
using engine::sprite::Circle;
using engine::sprite::Paint;
using engine::sprite::Ring;
using engine::sprite::RoundedBox;
using engine::sprite::Segment;

const Color kOutline(0.0f, 0.0f, 0.0f, 0.6f);

// Gold coin, 128 × 128: dark rim, bright face, an engraved ring and a soft highlight.
void PaintCoin(engine::Image& image, const Area& area) {
    Paint(image, area, Color(0.72f, 0.47f, 0.08f, 1.0f),
          [](Vec2 p) { return Circle(p, Vec2(64), 61.0f); });
    Paint(image, area, Color(1.0f, 0.78f, 0.2f, 1.0f),
          [](Vec2 p) { return Circle(p, Vec2(64), 52.0f); });
    Paint(image, area, Color(0.82f, 0.58f, 0.1f, 1.0f),
          [](Vec2 p) { return Ring(p, Vec2(64), 40.0f, 2.5f); });
    Paint(image, area, Color(1.0f, 0.95f, 0.7f, 0.6f),
          [](Vec2 p) { return Circle(p, Vec2(48.0f, 46.0f), 12.0f); });
}

// Upright green bottle, 64 × 128: neck, cap, shoulders, body, a paper label and a highlight.
void PaintBottle(engine::Image& image, const Area& area) {
    // The second vector holds half sizes: the body spans y 48 to 124 and the neck 8 to 48, and the
    // circle rounds the step between their widths.
    const auto glass = [](Vec2 p) {
        float d = RoundedBox(p, Vec2(32.0f, 86.0f), Vec2(19.0f, 38.0f), 9.0f);
        d = std::min(d, Circle(p, Vec2(32.0f, 52.0f), 17.0f));
        return std::min(d, RoundedBox(p, Vec2(32.0f, 28.0f), Vec2(7.5f, 20.0f), 3.0f));
    };
    const auto cap = [](Vec2 p) {
        return RoundedBox(p, Vec2(32.0f, 9.0f), Vec2(9.0f, 5.0f), 2.0f);
    };
    // Subtracting 2.5 grows the joined shape by that much on each side. Painted first, it stays
    // visible only as a rim, reaching y 126.5, still inside the 128 high area.
    Paint(image, area, kOutline, [&](Vec2 p) { return std::min(glass(p), cap(p)) - 2.5f; });
    Paint(image, area, Color(0.2f, 0.62f, 0.33f, 1.0f), glass);
    Paint(image, area, Color(0.86f, 0.76f, 0.3f, 1.0f), cap);
    Paint(image, area, Color(0.96f, 0.93f, 0.84f, 1.0f),
          [](Vec2 p) { return RoundedBox(p, Vec2(32.0f, 88.0f), Vec2(19.0f, 13.0f), 1.5f); });
    Paint(image, area, Color(1.0f, 1.0f, 1.0f, 0.45f),
          [](Vec2 p) { return Segment(p, Vec2(22.0f, 56.0f), Vec2(22.0f, 112.0f), 3.0f); });
}

// A hand pointing up, 128 × 128: the index finger raised over a fist with its thumb tucked.
void PaintHand(engine::Image& image, const Area& area) {
    const auto hand = [](Vec2 p) {
        float d = RoundedBox(p, Vec2(52.0f, 40.0f), Vec2(12.0f, 34.0f), 12.0f);  // finger
        d = std::min(d, RoundedBox(p, Vec2(66.0f, 90.0f), Vec2(34.0f, 30.0f), 16.0f));
        return std::min(d, Segment(p, Vec2(36.0f, 96.0f), Vec2(26.0f, 72.0f), 11.0f));
    };
    // The same rim method with 3 units: the fingertip at y 6 gets its edge at y 3.
    Paint(image, area, Color(0.1f, 0.1f, 0.14f, 0.85f), [&](Vec2 p) { return hand(p) - 3.0f; });
    Paint(image, area, Color(0.99f, 0.84f, 0.69f, 1.0f), hand);
    // Creases of the folded fingers and the nail of the raised one.
    const Color crease(0.78f, 0.56f, 0.44f, 1.0f);
    for (const float x : {72.0f, 86.0f}) {
        Paint(image, area, crease,
              [x](Vec2 p) { return Segment(p, Vec2(x, 66.0f), Vec2(x, 84.0f), 1.8f); });
    }
    Paint(image, area, crease,
          [](Vec2 p) { return Segment(p, Vec2(46.0f, 82.0f), Vec2(80.0f, 104.0f), 1.8f); });
    Paint(image, area, Color(1.0f, 0.93f, 0.87f, 1.0f),
          [](Vec2 p) { return RoundedBox(p, Vec2(52.0f, 18.0f), Vec2(7.0f, 8.0f), 6.0f); });
}

}  // namespace

void GameSprites::Register() {
    engine::SpriteAtlas::AddRecipe({"coin", 128, 128, PaintCoin});
    engine::SpriteAtlas::AddRecipe({"bottle", 64, 128, PaintBottle});
    engine::SpriteAtlas::AddRecipe({"hand", 128, 128, PaintHand});
}

}  // namespace game
