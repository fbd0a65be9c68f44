/*
 * Walks the frame's quads once, in draw order, writing four vertices per quad and extending or
 * splitting runs so that each run needs at most one texture.
 */
#include "engine/render/UiBatcher.h"

#include "engine/render/UiDrawList.h"

namespace engine {

void UiBatcher::Build(const UiDrawList& list) {
    vertices_.clear();
    runs_.clear();
    const auto& textures = list.Textures();
    for (const UiQuad& quad : list.Quads()) {
        // A quad naming a texture that is gone or was never registered draws its flat colour.
        const bool textured = quad.texture != kUiNoTexture && quad.texture <= textures.size() &&
                              textures[quad.texture - 1].image != nullptr;
        const UiTextureId texture = textured ? quad.texture : kUiNoTexture;
        // Only a second, different texture splits a run. Quads flat, A, flat, B give a run with A
        // from quad 0, count 3, then one with B from quad 3.
        if (runs_.empty() ||
            (textured && runs_.back().texture != kUiNoTexture && runs_.back().texture != texture)) {
            runs_.push_back({texture, static_cast<uint32_t>(vertices_.size() / 4), 0});
        } else if (textured) {
            runs_.back().texture = texture;
        }
        ++runs_.back().quadCount;
        for (int k = 0; k < 4; ++k) {
            vertices_.push_back({quad.corners[k], quad.uvs[k], quad.color, textured ? 1.0f : 0.0f});
        }
    }
}

}  // namespace engine
