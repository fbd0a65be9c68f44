#pragma once
// The AdMob SDK stand-in: starts asynchronously, makes the ad objects and loads app-open
// ads. Every event reaches the game on the main thread, produced by the simulated network's
// worker thread. Owned by SimulatedAdNetworks; the game reaches it as a world service.

#include <memory>
#include <string>
#include <vector>

#include "platform/admob/AdError.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/AppOpenAd.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/InitializationStatus.h"
#include "platform/admob/InterstitialAd.h"
#include "platform/admob/RewardedAd.h"
#include "platform/admob/ScreenOrientation.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/Callback.h"
#include "platform/sim/SdkCall.h"

namespace platform {
class SdkSimulator;
}

namespace platform::admob {

class MobileAds {
public:
    /// ad: the loaded ad, or null with error set.
    using AppOpenLoadCallback = Callback<std::shared_ptr<AppOpenAd>, const AdError*>;

    MobileAds(std::shared_ptr<SdkSimulator> simulator, AdSimSettings::Admob settings);
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    /// Starts the SDK; onComplete runs on the main thread once it is up. Loads may be made
    /// before then.
    void Initialize(Callback<InitializationStatus> onComplete);
    /// True once a start-up has completed.
    bool IsInitialized() const { return *initialized_; }

    /// A new banner view (not loaded, not shown). Size in density-independent pixels.
    std::shared_ptr<BannerView> CreateBannerView(std::string unitId, AdSize size,
                                                 AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(std::string unitId);
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string unitId);
    /// Loads an app-open ad; completion runs on the main thread with the ad or the error.
    void LoadAppOpenAd(std::string unitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoadCallback completion);

    /// Every call the game made, in order (tests).
    const std::vector<SdkCall>& Calls() const;
    SdkSimulator& Simulator() const { return *simulator_; }

private:
    std::shared_ptr<SdkSimulator> simulator_;
    AdSimSettings::Admob settings_;
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
};

}  // namespace platform::admob
