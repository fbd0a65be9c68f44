#pragma once
// An AdMob interstitial: made for an ad unit, loaded with a request, asked whether it has
// loaded, shown once. Made by MobileAds::CreateInterstitialAd; the game holds it.

#include <memory>

#include "platform/admob/AdObject.h"
#include "platform/sim/AdEvent.h"

namespace platform::admob {

class InterstitialAd final : public AdObject {
public:
    InterstitialAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                   std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    /// Shows it when loaded; otherwise nothing happens.
    void Show();
    /// No further events; it cannot be shown any more.
    void Destroy();

private:
    void OnLoadFinished(const AdError* error) override;
};

}  // namespace platform::admob
