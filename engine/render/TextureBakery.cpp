#include "engine/render/TextureBakery.h"

#include <algorithm>

#include "engine/render/TextureRecipes.h"

namespace engine {

TextureBakery::TextureBakery() : names_(TextureRecipes::Names()), levels_(names_.size()) {
    worker_ = std::thread([this] { Bake(); });
}

TextureBakery::~TextureBakery() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    worker_.join();
}

void TextureBakery::Bake() {
    for (size_t i = 0; i < names_.size(); ++i) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        levels_[i] = MipChain(*TextureRecipes::Build(names_[i]));
        std::lock_guard lock(mutex_);
        made_ = i + 1;
        madeOne_.notify_all();
    }
}

const std::vector<Image>* TextureBakery::Levels(std::string_view name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(found - names_.begin());
    std::unique_lock lock(mutex_);
    madeOne_.wait(lock, [&] { return made_ > index; });
    return &levels_[index];
}

std::vector<Image> TextureBakery::MipChain(Image image) {
    std::vector<Image> levels;
    while (true) {
        const bool last = image.Width() == 1 && image.Height() == 1;
        levels.push_back(std::move(image));
        if (last) {
            return levels;
        }
        const Image& above = levels.back();
        Image half(std::max(above.Width() / 2, 1), std::max(above.Height() / 2, 1));
        for (int y = 0; y < half.Height(); ++y) {
            for (int x = 0; x < half.Width(); ++x) {
                const int x0 = std::min(2 * x, above.Width() - 1);
                const int x1 = std::min(2 * x + 1, above.Width() - 1);
                const int y0 = std::min(2 * y, above.Height() - 1);
                const int y1 = std::min(2 * y + 1, above.Height() - 1);
                for (int c = 0; c < 4; ++c) {
                    const int sum = above.At(x0, y0)[c] + above.At(x1, y0)[c] +
                                    above.At(x0, y1)[c] + above.At(x1, y1)[c];
                    half.At(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        image = std::move(half);
    }
}

}  // namespace engine
