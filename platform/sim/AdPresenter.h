#pragma once
// What puts a simulated ad in front of the player: on the desktop the ad overlay, headless
// nothing (shows then complete by themselves after their simulated time). The SDK stand-ins
// call it on the main thread; it answers through the two callbacks, also on the main thread.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// A full-screen ad to put up.
struct FullScreenAdView {
    std::string network;  ///< "AdMob" or "Orvan Ads"
    std::string format;   ///< "Interstitial", "Rewarded video", "App open", ...
    bool rewarded = false;
};

/// A banner to draw at its anchor.
struct BannerAdView {
    std::string label;  ///< e.g. "AdMob banner 320x50"
    int widthDp = 0;    ///< size in density-independent pixels
    int heightDp = 0;
    /// Anchor as fractions of the screen: (0, 0) top-left, (0.5, 1) bottom-centre.
    float anchorX = 0.5f;
    float anchorY = 0.0f;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    /// Puts the ad up. rewardEarned runs once when a rewarded ad has been watched long
    /// enough; closed runs once when the player closes it. Both run on the main thread.
    virtual void ShowFullScreen(const FullScreenAdView& ad, std::function<void()> rewardEarned,
                                std::function<void()> closed) = 0;
    /// Shows (or moves) the banner with this id; id is unique for the run.
    virtual void ShowBanner(uint64_t id, const BannerAdView& banner) = 0;
    virtual void HideBanner(uint64_t id) = 0;
};

}  // namespace platform
