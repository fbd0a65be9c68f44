/*
 * Keeps full-screen ads in a queue whose front entry is the one up, and runs its reward and closed
 * callbacks; only that front entry counts down.
 */
#include "platform/sim/AdOverlayState.h"

#include <utility>

namespace platform {

void AdOverlayState::ShowFullScreen(const FullScreenAdView& ad, std::function<void()> rewardEarned,
                                    std::function<void()> closed) {
    ads_.push_back({ad, std::move(rewardEarned), std::move(closed),
                    ad.rewarded ? kRewardSeconds : 0.0, false});
}

void AdOverlayState::Advance(double realSeconds) {
    if (ads_.empty()) {
        return;
    }
    Up& up = ads_.front();
    if (!up.view.rewarded || up.granted) {
        return;
    }
    // A negative step counts as zero, so the time left never grows.
    up.left -= realSeconds > 0.0 ? realSeconds : 0.0;
    if (up.left <= 0.0) {
        up.left = 0.0;
        // Marked before the callback runs; later calls return early, so the reward is granted once
        // however long the ad stays up.
        up.granted = true;
        if (up.rewardEarned) {
            up.rewardEarned();
        }
    }
}

bool AdOverlayState::Close() {
    if (ads_.empty()) {
        return false;
    }
    // Off the list first: the callback may put up the next ad.
    Up closing = std::move(ads_.front());
    ads_.pop_front();
    if (closing.closed) {
        closing.closed();
    }
    return true;
}

double AdOverlayState::CountdownLeft() const {
    return ads_.empty() || !ads_.front().view.rewarded ? 0.0 : ads_.front().left;
}

}  // namespace platform
