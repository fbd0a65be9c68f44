/*
 * Computes grey tiling textures from formulas, one brightness per pixel. A table pairs each name
 * with a shading function of u and v, and ShadeRows runs that function over a range of rows. The
 * patterns are built from an integer hash, wrapped noise and a helper that darkens cell edges. No
 * state is kept, so a pixel depends only on its recipe and position, and an image can be made in
 * slices with the same result.
 */
#include "engine/render/TextureRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Unsigned arithmetic is used because it wraps on overflow by definition. The low 24 bits fit a
// float exactly and give a value from 0 to 1, both included.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

/// Smooth value noise on a lattice of `period` cells that wraps, so the texture tiles.
float Noise(float u, float v, int period, int seed) {
    const float x = u * period;
    const float y = v * period;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto at = [&](int i, int j) {
        // The remainder is taken twice because % keeps the sign: with period 8, -1 becomes 7, and
        // 8 becomes 0.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // This curve is flat at 0 and 1, so no crease shows where lattice cells meet.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Fractal(float u, float v, int period, int seed) {
    // The weights add up to 1, which keeps the sum within 0 to 1. Doubled periods stay whole
    // numbers, so the finer layers tile as well.
    return 0.5f * Noise(u, v, period, seed) + 0.3f * Noise(u, v, period * 2, seed + 1) +
           0.2f * Noise(u, v, period * 4, seed + 2);
}

/// Darkens towards the edges of a cell: 1 inside, `dark` on a line `width` wide.
float Groove(float t, float width, float dark) {
    const float d = std::min(t, 1.0f - t);
    // With width 0.04 and dark 0.45, a point 0.02 from the edge gets 0.45 + 0.55 × 0.5 = 0.725.
    return d < width ? dark + (1.0f - dark) * (d / width) : 1.0f;
}

float Wood(float u, float v) {
    constexpr int kBoards = 6;
    const float row = v * kBoards;
    const int board = static_cast<int>(row);
    const float across = row - board;
    // Each board starts at its own offset, so the grain does not line up.
    const float along = u + Hash(board, 0, 7);
    // Nine half turns give four and a half bands across a board; the noise bends them, and the
    // board number as seed makes each bend differently.
    const float grain =
        0.5f + 0.5f * std::sin((across * 9.0f + Fractal(along, v, 4, board) * 6.0f) * 3.1416f);
    const float tone = 0.82f + 0.18f * Hash(board, 1, 3);
    return tone * (0.86f + 0.14f * grain) * Groove(across, 0.04f, 0.45f);
}

float Tiles(float u, float v) {
    constexpr int kTiles = 4;
    const int i = static_cast<int>(u * kTiles);
    const int j = static_cast<int>(v * kTiles);
    const float tone = 0.9f + 0.1f * Hash(i, j, 11);
    const float grout =
        Groove(u * kTiles - i, 0.035f, 0.55f) * Groove(v * kTiles - j, 0.035f, 0.55f);
    return tone * grout * (0.95f + 0.05f * Noise(u, v, 32, 5));
}

float Brick(float u, float v) {
    constexpr int kRows = 8;
    constexpr int kColumns = 4;
    const float row = v * kRows;
    const int j = static_cast<int>(row);
    // Odd rows move by half a brick.
    const float shifted = u * kColumns + (j % 2) * 0.5f;
    const int i = static_cast<int>(shifted);
    // In odd rows u from 0.875 up lands in column 4, which wraps to 0, so a brick cut by the right
    // edge matches its other half on the left.
    const float tone = 0.78f + 0.22f * Hash(i % kColumns, j, 13);
    const float mortar = Groove(shifted - i, 0.03f, 0.6f) * Groove(row - j, 0.06f, 0.6f);
    return tone * mortar * (0.9f + 0.1f * Fractal(u, v, 16, 9));
}

float Grain(float u, float v) {
    return 0.82f + 0.18f * Fractal(u, v, 8, 21);
}

float Checker(float u, float v) {
    return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.0f : 0.7f;
}

struct Recipe {
    std::string_view name;
    float (*shade)(float u, float v);
};

constexpr std::array<Recipe, 5> kRecipes = {{
    {"wood", Wood},
    {"tiles", Tiles},
    {"brick", Brick},
    {"noise", Grain},
    {"checker", Checker},
}};

}  // namespace

bool TextureRecipes::Exists(std::string_view name) {
    return std::any_of(kRecipes.begin(), kRecipes.end(),
                       [&](const Recipe& r) { return r.name == name; });
}

std::vector<std::string_view> TextureRecipes::Names() {
    std::vector<std::string_view> names;
    for (const Recipe& r : kRecipes) {
        names.push_back(r.name);
    }
    return names;
}

std::optional<Image> TextureRecipes::Build(std::string_view name) {
    Image image(kSize, kSize, Color(1.0f));
    if (!ShadeRows(name, image, 0, kSize)) {
        return std::nullopt;
    }
    return image;
}

// Shades firstRow up to but not including endRow. The image must be kSize wide and hold those
// rows; an unknown name returns false and leaves it untouched.
bool TextureRecipes::ShadeRows(std::string_view name, Image& image, int firstRow, int endRow) {
    const auto recipe = std::find_if(kRecipes.begin(), kRecipes.end(),
                                     [&](const Recipe& r) { return r.name == name; });
    if (recipe == kRecipes.end()) {
        return false;
    }
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so the recipes'
            // cell indices stay in range.
            const float shade =
                std::clamp(recipe->shade((x + 0.5f) / kSize, (y + 0.5f) / kSize), 0.0f, 1.0f);
            // Adding 0.5 rounds to nearest: 0.5 becomes 128.
            const auto level = static_cast<uint8_t>(shade * 255.0f + 0.5f);
            uint8_t* p = image.At(x, y);
            // The fourth channel keeps the value the image was created with.
            p[0] = p[1] = p[2] = level;
        }
    }
    return true;
}

}  // namespace engine
