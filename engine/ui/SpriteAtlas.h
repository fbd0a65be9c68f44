#pragma once
// The generated sprites of the UI, painted on the CPU into one RGBA image so that every
// sprite draws from one texture: a rounded panel (drawn nine-sliced, so its corners keep
// their size), a circle, a star, a coin, a bullet icon and a crosshair, plus a white texel
// for flat colour. Owned by the UiSystem.

#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class SpriteAtlas {
public:
    struct Sprite {
        Vec4 uv{0.0f};         ///< u0, v0, u1, v1 in the atlas
        Vec2 pixelSize{0.0f};  ///< size in the atlas, pixels
        float border = 0.0f;   ///< nine-slice border in atlas pixels (0: stretched whole)
    };

    /// Whether a sprite of this name exists ("" is not a sprite: it means a plain rectangle).
    static bool IsKnown(std::string_view name);

    /// Paints every sprite (a few milliseconds; done once).
    SpriteAtlas();

    /// The sprite of that name, or null for an unknown name.
    const Sprite* Find(std::string_view name) const;
    /// A texel of opaque white, for flat-coloured quads that join a run of sprites.
    Vec2 WhiteUv() const { return whiteUv_; }
    std::shared_ptr<const engine::Image> Image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
    Sprite sprites_[6];
    Vec2 whiteUv_{0.0f};
};

}  // namespace engine
