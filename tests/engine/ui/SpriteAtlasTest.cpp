// Sprites that content adds to the UI's generated atlas: painted into their own cells next to
// the engine's, found by name, and one too big for the free cells logged and left out.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {
namespace {

TEST(SpriteAtlasTest, AddedSpritesArePaintedInTheirOwnCellsAndFoundByName) {
    SpriteAtlas::AddRecipe({"testSquare", 40, 60, [](Image& image, const sprite::Area& area) {
                                sprite::Paint(image, area, Color(1, 0, 0, 1), [&](Vec2 p) {
                                    return sprite::RoundedBox(p, Vec2(20, 30), Vec2(20, 30), 0);
                                });
                            }});
    SpriteAtlas::AddRecipe({"testHuge", 400, 400, [](Image&, const sprite::Area&) {}});
    EXPECT_TRUE(SpriteAtlas::IsKnown("testSquare"));
    EXPECT_TRUE(SpriteAtlas::IsKnown("star"));
    EXPECT_FALSE(SpriteAtlas::IsKnown("testNone"));

    LogCapture log;
    Image image(1024, 1024);
    const SpriteAtlas atlas(image.Width(), image.Height());
    atlas.Paint(image);
    const SpriteAtlas::Sprite* square = atlas.Find("testSquare");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->pixelSize, Vec2(40, 60));
    const Vec2 middle =
        glm::mix(Vec2(square->uv.x, square->uv.y), Vec2(square->uv.z, square->uv.w), 0.5f) *
        1024.0f;
    const uint8_t* px = image.At(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
    // Its cell is its own: no engine sprite's cell overlaps it.
    for (const char* own : {"rounded", "circle", "star", "crosshair", "hitMarker", "switchOn",
                            "switchOff", "check"}) {
        SCOPED_TRACE(own);
        const Vec4 uv = atlas.Find(own)->uv;
        EXPECT_TRUE(uv.z <= square->uv.x || square->uv.z <= uv.x || uv.w <= square->uv.y ||
                    square->uv.w <= uv.y);
    }
    EXPECT_EQ(atlas.Find("testHuge"), nullptr);
    EXPECT_EQ(log.Count("UI sprite \"testHuge\" (400 x 400 pixels) does not fit the atlas"), 1);
}

}  // namespace
}  // namespace engine
