/*
 * Stores textures in slots whose id is the index plus one, which leaves 0 free for kUiNoTexture.
 * Removal empties a slot but keeps it in the vector, so the ids of other textures stay valid and a
 * removed id is not handed out again.
 */
#include "engine/render/UiDrawList.h"

#include "engine/core/Assert.h"

namespace engine {

UiTextureId UiDrawList::AddTexture(std::shared_ptr<const Image> image) {
    SHATTER_ASSERT(image != nullptr, "register an image, not null");
    textures_.push_back({std::move(image), 1});
    return static_cast<UiTextureId>(textures_.size());
}

void UiDrawList::MarkTextureChanged(UiTextureId id) {
    SHATTER_ASSERT(id != kUiNoTexture && id <= textures_.size(), "a registered texture id");
    ++textures_[id - 1].version;
}

void UiDrawList::RemoveTexture(UiTextureId id) {
    SHATTER_ASSERT(id != kUiNoTexture && id <= textures_.size(), "a registered texture id");
    textures_[id - 1].image.reset();
    // Bumped here too, so a reader comparing versions notices the removal.
    ++textures_[id - 1].version;
}

const UiDrawList::TextureSlot& UiDrawList::Texture(UiTextureId id) const {
    SHATTER_ASSERT(id != kUiNoTexture && id <= textures_.size(), "a registered texture id");
    return textures_[id - 1];
}

}  // namespace engine
