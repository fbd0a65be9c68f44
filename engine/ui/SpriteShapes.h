#pragma once
// The shapes the UI's generated sprites are painted with: signed distances in pixels
// (negative inside) for circles, rings, rounded boxes, strokes and polygons, and the painter
// that lays one anti-aliased layer of a shape into a cell of an image. Used by the engine's
// sprite atlas and by the sprites content adds to it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::sprite {

/// A rectangle of an atlas image, pixels.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// Signed distances in pixels, negative inside.
inline float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
inline float Ring(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}
inline float RoundedBox(Vec2 p, Vec2 c, Vec2 halfSize, float r) {
    const Vec2 q = glm::abs(p - c) - (halfSize - Vec2(r));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - halfWidth;
}
template <size_t N>
float Polygon(Vec2 p, const std::array<Vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

/// 0..1 to 0..255, rounded to nearest.
inline uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Paints one layer of a sprite over what the cell (anything with x, y, w, h in atlas pixels)
// holds, straight alpha "over"; the distance is asked for in the cell's own pixels.
// A template, not a std::function: the distance is asked for at every pixel of every layer.
template <class Cell, class Distance>
void Paint(Image& image, const Cell& cell, Color color, const Distance& sdf) {
    for (int y = 0; y < cell.h; ++y) {
        for (int x = 0; x < cell.w; ++x) {
            const float a = Coverage(sdf(Vec2(x + 0.5f, y + 0.5f))) * color.w;
            if (a <= 0.0f) {
                continue;
            }
            uint8_t* px = image.At(cell.x + x, cell.y + y);
            const float dstA = px[3] / 255.0f;
            const float outA = a + dstA * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
                const float dst = px[c] / 255.0f;
                const float out = (color[c] * a + dst * dstA * (1.0f - a)) / outA;
                px[c] = ToByte(out);
            }
            px[3] = ToByte(outA);
        }
    }
}

}  // namespace engine::sprite
