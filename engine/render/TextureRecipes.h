#pragma once
// Named textures generated in code (the repo holds no image files): grey-scale patterns a
// material's colour tints. Each tiles seamlessly. wood (horizontal planks), tiles, brick,
// noise (concrete-like grain), checker.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class TextureRecipes {
public:
    static constexpr int kSize = 256;

    static bool Exists(std::string_view name);
    /// Every recipe's name.
    static std::vector<std::string_view> Names();
    /// A kSize × kSize image; nullopt for an unknown name.
    static std::optional<Image> Build(std::string_view name);
    /// Build's work in parts: shades rows [firstRow, endRow) of a kSize × kSize image made
    /// as Build makes it (white). False for an unknown name.
    static bool ShadeRows(std::string_view name, Image& image, int firstRow, int endRow);
};

}  // namespace engine
