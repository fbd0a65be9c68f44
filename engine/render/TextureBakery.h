#pragma once
// Makes every texture recipe's image and its smaller levels on a worker thread from the
// moment the GL renderer starts, so the first frame that samples a texture finds it made
// instead of spending several milliseconds on each. Owned by the GlRenderer; Levels is
// called on the main thread, the worker only fills what Levels hands out once it is done.

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class TextureBakery {
public:
    /// Starts the worker on every recipe, in the order TextureRecipes lists them.
    TextureBakery();
    /// Stops the worker after the recipe it is on and waits for it.
    ~TextureBakery();
    TextureBakery(const TextureBakery&) = delete;
    TextureBakery& operator=(const TextureBakery&) = delete;

    /// The recipe's image, then each level half the size of the one before, down to 1 × 1;
    /// waits for the worker when it has not made them yet. Null for a name with no recipe.
    /// Owned by the bakery.
    const std::vector<Image>* Levels(std::string_view name);

    /// Each level the average of 2 × 2 pixels of the one above, ending at 1 × 1; made on the
    /// CPU because a software GL runs glGenerateMipmap as draws with shaders of its own that
    /// take long to build on first use.
    static std::vector<Image> MipChain(Image image);

private:
    void Bake();

    std::vector<std::string_view> names_;
    std::vector<std::vector<Image>> levels_;  // by index of names_; filled before made_ passes it
    std::mutex mutex_;
    std::condition_variable madeOne_;
    size_t made_ = 0;  // recipes finished, from the front of names_
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
