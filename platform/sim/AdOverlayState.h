#pragma once
// What the desktop ad overlay shows, without drawing it: the full-screen ads put up (one at a
// time, later ones wait), the rewarded countdown on real time, the close button's effect, and
// the banners to draw. The SDK stand-ins' callbacks are called from here. Owned by AdOverlay;
// main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "platform/sim/AdPresenter.h"

namespace platform {

class AdOverlayState {
public:
    /// How long a rewarded video must stay up before it grants its reward, real seconds.
    static constexpr double kRewardSeconds = 5.0;

    /// Puts the ad up, or queues it behind the one already up.
    void ShowFullScreen(const FullScreenAdView& ad, std::function<void()> rewardEarned,
                        std::function<void()> closed);
    /// Runs the countdown of the ad that is up; grants its reward when the countdown ends.
    void Advance(double realSeconds);
    /// The close button: the ad that is up closes (without its reward if the countdown has
    /// not ended) and the next one, if any, comes up. False when none was up.
    bool Close();

    bool IsUp() const { return !ads_.empty(); }
    /// The ad that is up, or null.
    const FullScreenAdView* Current() const { return ads_.empty() ? nullptr : &ads_.front().view; }
    /// Real seconds left before the reward; 0 for ads without one or once it is granted.
    double CountdownLeft() const;
    bool RewardGranted() const { return !ads_.empty() && ads_.front().granted; }

    void ShowBanner(uint64_t id, const BannerAdView& banner) { banners_[id] = banner; }
    void HideBanner(uint64_t id) { banners_.erase(id); }
    const std::map<uint64_t, BannerAdView>& Banners() const { return banners_; }

private:
    struct Up {
        FullScreenAdView view;
        std::function<void()> rewardEarned;
        std::function<void()> closed;
        double left = 0.0;
        bool granted = false;
    };

    std::deque<Up> ads_;  // the front one is up
    std::map<uint64_t, BannerAdView> banners_;
};

}  // namespace platform
