#pragma once
// One screen-space quad of the UI pass: four corners in framebuffer pixels, their texture
// coordinates, a tint and the texture it samples (or none, for a flat colour). The UI
// builds them every frame into a UiDrawList; the renderer draws them over the 3D frame.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// A texture registered with a UiDrawList; kUiNoTexture draws the tint as a flat colour.
using UiTextureId = uint32_t;
inline constexpr UiTextureId kUiNoTexture = 0;

struct UiQuad {
    /// Framebuffer pixels, origin at the top-left corner, y down. Order: top-left, top-right,
    /// bottom-right, bottom-left (any convex quad: rotated icons, radial fill wedges).
    std::array<Vec2, 4> corners{};
    /// Texture coordinates of the corners, 0..1, v down: v = 0 is the image's first row.
    std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    /// Multiplies the texel (straight alpha); the whole colour when texture is kUiNoTexture.
    Color color{1.0f};
    UiTextureId texture = kUiNoTexture;

    /// An axis-aligned rectangle; uvRect is (u0, v0, u1, v1), top-left then bottom-right.
    static UiQuad Rect(Vec2 topLeft, Vec2 size, Color color, UiTextureId texture = kUiNoTexture,
                       Vec4 uvRect = Vec4(0, 0, 1, 1)) {
        UiQuad q;
        q.corners = {topLeft, topLeft + Vec2(size.x, 0), topLeft + size, topLeft + Vec2(0, size.y)};
        q.uvs = {Vec2(uvRect.x, uvRect.y), Vec2(uvRect.z, uvRect.y), Vec2(uvRect.z, uvRect.w),
                 Vec2(uvRect.x, uvRect.w)};
        q.color = color;
        q.texture = texture;
        return q;
    }
};

}  // namespace engine
