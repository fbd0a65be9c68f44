// The textures made ahead of the first frame: every recipe with its whole chain of smaller
// levels, each level the rounded average of the one above.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/render/TextureBakery.h"
#include "engine/render/TextureRecipes.h"

namespace engine {
namespace {

TEST(TextureBakeryTest, EachLevelAveragesTheOneAboveDownToOnePixel) {
    Image image(4, 2);
    const uint8_t values[2][4] = {{0, 10, 100, 101}, {20, 30, 255, 255}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            for (int c = 0; c < 4; ++c) {
                image.At(x, y)[c] = values[y][x];
            }
        }
    }
    const std::vector<Image> levels = TextureBakery::MipChain(image);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].Width(), 2);
    EXPECT_EQ(levels[1].Height(), 1);
    EXPECT_EQ(levels[1].At(0, 0)[0], 15);   // (0 + 10 + 20 + 30) / 4
    EXPECT_EQ(levels[1].At(1, 0)[0], 178);  // 711 / 4 = 177.75, rounded
    EXPECT_EQ(levels[2].Width(), 1);
    EXPECT_EQ(levels[2].Height(), 1);
    EXPECT_EQ(levels[2].At(0, 0)[3], 97);  // (15 + 178) / 4 over the clamped 1-wide edge
}

TEST(TextureBakeryTest, EveryRecipeIsMadeWhole) {
    TextureBakery bakery;
    for (std::string_view name : TextureRecipes::Names()) {
        SCOPED_TRACE(std::string(name));
        const std::vector<Image>* levels = bakery.Levels(name);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->size(), 9u);  // 256 down to 1
        EXPECT_EQ(levels->front().Pixels(), TextureRecipes::Build(name)->Pixels());
        EXPECT_EQ(levels->back().Width(), 1);
    }
    EXPECT_EQ(bakery.Levels("marble"), nullptr);
}

// Without threads the textures are made between frames, a part of an image per step, so no
// frame is held for a whole texture.
TEST(TextureBakeryTest, WithoutThreadsEachTextureIsMadeOverSeveralSteps) {
    if (BackgroundWorker::DefaultMode() != BackgroundWorker::Mode::MainThread) {
        GTEST_SKIP() << "runs in the main-thread pass (ctest main-thread/*)";
    }
    TextureBakery bakery;
    int steps = 0;
    while (BackgroundWorker::RunSlices(std::chrono::microseconds(0)) > 0) {
        ++steps;
    }
    EXPECT_GE(steps, 8 * static_cast<int>(TextureRecipes::Names().size()));
    const std::vector<Image>* levels = bakery.Levels("brick");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->front().Pixels(), TextureRecipes::Build("brick")->Pixels());
}

}  // namespace
}  // namespace engine
