#pragma once
// An AdMob rewarded video: made for an ad unit, loaded with a request, asked whether it has
// loaded, shown once; grants its reward when watched. Made by MobileAds::CreateRewardedAd.

#include <memory>

#include "platform/admob/AdObject.h"
#include "platform/admob/Reward.h"
#include "platform/sim/AdEvent.h"

namespace platform::admob {

class RewardedAd final : public AdObject {
public:
    RewardedAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
               std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    /// Shows it when loaded; otherwise OnAdFailedToShow.
    void Show();

private:
    void OnLoadFinished(const AdError* error) override;
};

}  // namespace platform::admob
