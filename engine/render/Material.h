#pragma once
// How a surface looks: base colour (its alpha below 1 makes it see-through, like glass),
// shininess, emission and an optional generated texture. Plain data; materials are named
// in assets/materials.json or written inline on a MeshRenderer, and interned by the
// MaterialLibrary.

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Material {
    /// sRGB as picked; alpha is the opacity: 1 opaque, below 1 blended and sorted back to front.
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    /// 0 matte (a wide, faint highlight) to 1 polished (a small, bright one).
    float shininess = 0.3f;
    /// Light the surface gives off by itself, sRGB (alpha unused).
    Color emissive{0.0f};
    /// A generated texture multiplied with the colour ("" none; see TextureRecipes).
    std::string texture;
    /// Repeats of the texture per metre: it is projected along the mesh's main axes, so a
    /// stretched box shows bricks of one size on every face.
    float textureScale = 1.0f;

    bool IsTransparent() const { return color.w < 0.999f; }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
