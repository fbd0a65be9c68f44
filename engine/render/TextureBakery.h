#pragma once
// Makes every texture recipe's image and its smaller levels on a background worker from the
// moment the GL renderer starts (its own thread on the desktop, main-thread steps between
// frames in a build without threads), so the first frame that samples a texture finds it
// made instead of spending several milliseconds on each. Owned by the GlRenderer; Levels is
// called on the main thread, the worker only fills what Levels hands out once it is done.

#include <string_view>
#include <vector>

#include "engine/core/BackgroundWorker.h"
#include "engine/render/Image.h"

namespace engine {

class TextureBakery {
public:
    /// Queues every recipe on the worker, in the order TextureRecipes lists them.
    TextureBakery();
    /// Stops the worker after the recipe it is on.
    ~TextureBakery();
    TextureBakery(const TextureBakery&) = delete;
    TextureBakery& operator=(const TextureBakery&) = delete;

    /// The recipe's image, then each level half the size of the one before, down to 1 × 1;
    /// waits for the worker when it has not made them yet (without threads: makes them, and
    /// the recipes queued before, here). Null for a name with no recipe. Owned by the bakery.
    const std::vector<Image>* Levels(std::string_view name);

    /// Each level the average of 2 × 2 pixels of the one above, ending at 1 × 1; made on the
    /// CPU because a software GL runs glGenerateMipmap as draws with shaders of its own that
    /// take long to build on first use.
    static std::vector<Image> MipChain(Image image);

private:
    std::vector<std::string_view> names_;
    std::vector<std::vector<Image>> levels_;  // by index of names_; filled before the ticket passes
    std::vector<BackgroundWorker::Ticket> tickets_;  // by index of names_
    BackgroundWorker worker_{"texture bakery"};      // last: stopped first
};

}  // namespace engine
