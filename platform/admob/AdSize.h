#pragma once
// The size of an AdMob banner view in density-independent pixels.

namespace platform::admob {

struct AdSize {
    int width = 320;  ///< dp
    int height = 50;  ///< dp

    /// The standard banner, 320 x 50 dp.
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

}  // namespace platform::admob
