/*
 * Bakes each texture recipe in small steps on a background worker and hands out the finished mip
 * levels by name. The constructor queues one job per recipe, and names, levels and tickets share
 * one index. Levels waits on the matching ticket before touching the result, which is what keeps
 * reader and worker apart.
 */
#include "engine/render/TextureBakery.h"

#include <algorithm>
#include <memory>

#include "engine/render/TextureRecipes.h"

namespace engine {

namespace {

// Rows shaded per step: an eighth of an image, about a millisecond on the desktop.
constexpr int kRowsPerStep = TextureRecipes::kSize / 8;

// One recipe part-way through being made.
struct Bake {
    Image image;  // made at the first step
    int row = 0;  // the next row to shade
};

}  // namespace

// levels_ gets its full size before any job is queued, so the jobs can fill their own slots
// without the outer vector ever reallocating.
TextureBakery::TextureBakery() : names_(TextureRecipes::Names()), levels_(names_.size()) {
    tickets_.reserve(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) {
        // Held by a shared pointer because a job must be copyable.
        auto bake = std::make_shared<Bake>();
        tickets_.push_back(worker_.SubmitSteps([this, i, bake] {
            constexpr int kSize = TextureRecipes::kSize;
            if (bake->row == 0) {
                bake->image = Image(kSize, kSize, Color(1.0f));
            }
            if (bake->row < kSize) {
                const int end = std::min(bake->row + kRowsPerStep, kSize);
                TextureRecipes::ShadeRows(names_[i], bake->image, bake->row, end);
                bake->row = end;
                // False asks for another step. The levels are made in a separate call after the
                // last rows.
                return false;
            }
            levels_[i] = MipChain(std::move(bake->image));
            return true;
        }));
    }
}

TextureBakery::~TextureBakery() = default;

const std::vector<Image>* TextureBakery::Levels(std::string_view name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(found - names_.begin());
    worker_.Wait(tickets_[index]);
    return &levels_[index];
}

std::vector<Image> TextureBakery::MipChain(Image image) {
    std::vector<Image> levels;
    while (true) {
        // Must be read before the move on the next line empties the image.
        const bool last = image.Width() == 1 && image.Height() == 1;
        levels.push_back(std::move(image));
        if (last) {
            return levels;
        }
        const Image& above = levels.back();
        // Sizes round down but not below 1: 5 × 3 becomes 2 × 1, then 1 × 1.
        Image half(std::max(above.Width() / 2, 1), std::max(above.Height() / 2, 1));
        for (int y = 0; y < half.Height(); ++y) {
            for (int x = 0; x < half.Width(); ++x) {
                // The clamp matters once a side is 1: both samples then read pixel 0 instead of
                // one past the edge.
                const int x0 = std::min(2 * x, above.Width() - 1);
                const int x1 = std::min(2 * x + 1, above.Width() - 1);
                const int y0 = std::min(2 * y, above.Height() - 1);
                const int y1 = std::min(2 * y + 1, above.Height() - 1);
                for (int c = 0; c < 4; ++c) {
                    const int sum = above.At(x0, y0)[c] + above.At(x1, y0)[c] +
                                    above.At(x0, y1)[c] + above.At(x1, y1)[c];
                    // Adding 2 rounds to nearest: a sum of 10 gives 3, not 2.
                    half.At(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        image = std::move(half);
    }
}

}  // namespace engine
