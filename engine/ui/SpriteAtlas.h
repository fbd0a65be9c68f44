#pragma once
// The generated sprites of the UI, painted on the CPU into the top rows of the UI's atlas
// image (the glyphs take the rows below), so sprites and text draw from one texture: a
// rounded panel (drawn nine-sliced, so its corners keep their size), a circle, a star, a
// crosshair and its hit marker, on and off switches and a tick, and the sprites content adds
// through AddRecipe (painted into the cells the engine's leave free, in the order they were
// added). Owned by the UiPainter.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/ui/SpriteShapes.h"

namespace engine {

class SpriteAtlas {
public:
    struct Sprite {
        Vec4 uv{0.0f};         ///< u0, v0, u1, v1 in the atlas
        Vec2 pixelSize{0.0f};  ///< size in the atlas, pixels (drawn at one reference px each)
        float border = 0.0f;   ///< nine-slice border in atlas pixels (0: stretched whole)
    };
    static constexpr int kWidth = 512;   ///< atlas columns the sprites take, from the left
    static constexpr int kHeight = 256;  ///< atlas rows the sprites take, from the top
    static constexpr size_t kCount = 8;

    /// A sprite content adds: `width` × `height` atlas pixels (drawn at one reference pixel
    /// each), painted by `paint` into its area of the atlas (with sprite::Paint).
    struct Recipe {
        std::string name;
        int width = 0;
        int height = 0;
        std::function<void(engine::Image&, const sprite::Area&)> paint;
    };
    /// Adds a sprite to every atlas made from now on. Adding a name again changes nothing.
    static void AddRecipe(Recipe recipe);

    /// Whether a sprite of this name exists ("" is not a sprite: it means a plain rectangle).
    static bool IsKnown(std::string_view name);

    /// Lays every sprite out in the top-left corner of an atlas of this size (at least
    /// kWidth × kHeight), with the recipes added so far; an added sprite that does not fit is
    /// logged and left out.
    SpriteAtlas(int atlasWidth, int atlasHeight);

    /// Paints every sprite into its place in atlas, an image of the size laid out for. Touches
    /// nothing but the sprites' cells of atlas, so it may run on another thread.
    void Paint(engine::Image& atlas) const;

    /// The sprite of that name, or null for an unknown name.
    const Sprite* Find(std::string_view name) const;

private:
    struct AddedSprite {
        std::string name;
        Sprite sprite;
        sprite::Area area;
        std::function<void(engine::Image&, const sprite::Area&)> paint;
    };

    int atlasWidth_;
    int atlasHeight_;
    std::array<Sprite, kCount> sprites_{};
    std::vector<AddedSprite> added_;
};

}  // namespace engine
