#pragma once
// What the UI hands the renderer: the textures it samples (CPU images, uploaded again when
// marked changed) and, per frame, the quads to draw over the 3D frame in order. Owned by
// the UI system and published as the world service UiDrawList; the render system draws it
// as it stands at the end of every frame. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/UiQuad.h"

namespace engine {

class UiDrawList {
public:
    struct TextureSlot {
        std::shared_ptr<const Image> image;  ///< null once removed
        uint32_t version = 0;                ///< changes when the pixels must be uploaded again
    };

    /// Registers an image for quads to sample; the list shares it. Never returns kUiNoTexture.
    UiTextureId AddTexture(std::shared_ptr<const Image> image);
    /// Call after changing the pixels of a registered image: it is uploaded before the next draw.
    void MarkTextureChanged(UiTextureId id);
    /// Forgets the image; quads must not name it any more.
    void RemoveTexture(UiTextureId id);
    /// The slot of a registered id (null image for a removed one).
    const TextureSlot& Texture(UiTextureId id) const;
    /// Every slot, index id - 1.
    const std::vector<TextureSlot>& Textures() const { return textures_; }

    /// Empties the frame's quads (keeps their storage and the textures).
    void Clear() { quads_.clear(); }
    /// Appends a quad; later quads are drawn over earlier ones.
    void Add(const UiQuad& quad) { quads_.push_back(quad); }
    const std::vector<UiQuad>& Quads() const { return quads_; }

private:
    std::vector<TextureSlot> textures_;
    std::vector<UiQuad> quads_;
};

}  // namespace engine
