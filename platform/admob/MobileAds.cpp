/*
 * Hands out AdMob ad objects and turns start-up and load requests into work for one simulator.
 * Each ad object receives that simulator together with the settings profile for its format.
 * Start-up and loads report back later through callbacks, while the simulator records the calls
 * that Calls() returns.
 */
#include "platform/admob/MobileAds.h"

#include "platform/sim/SdkSimulator.h"

namespace platform::admob {

MobileAds::MobileAds(std::shared_ptr<SdkSimulator> simulator, AdSimSettings::Admob settings)
    : simulator_(std::move(simulator)), settings_(std::move(settings)) {}

MobileAds::~MobileAds() {
    // The simulator is shared, so releasing this pointer need not destroy it; it has to be stopped
    // explicitly.
    simulator_->Stop();
}

void MobileAds::Initialize(Callback<InitializationStatus> onComplete) {
    simulator_->Record({"Initialize", "", {}});
    // Converts to seconds: 250 ms becomes 0.25. The lambda holds the shared flag instead of this
    // object.
    simulator_->SubmitEvent(settings_.initLatencyMs / 1000.0,
                            [initialized = initialized_, onComplete = std::move(onComplete)] {
                                *initialized = true;
                                // The flag is set first, so IsInitialized() already returns true
                                // inside the callback.
                                onComplete(InitializationStatus{{{"admob", true}}});
                            });
}

std::shared_ptr<BannerView> MobileAds::CreateBannerView(std::string unitId, AdSize size,
                                                        AdPosition position) {
    return std::make_shared<BannerView>(simulator_, settings_.banner, std::move(unitId), size,
                                        position);
}

std::shared_ptr<InterstitialAd> MobileAds::CreateInterstitialAd(std::string unitId) {
    return std::make_shared<InterstitialAd>(simulator_, settings_.interstitial, std::move(unitId));
}

std::shared_ptr<RewardedAd> MobileAds::CreateRewardedAd(std::string unitId) {
    return std::make_shared<RewardedAd>(simulator_, settings_.rewarded, std::move(unitId));
}

void MobileAds::LoadAppOpenAd(std::string unitId, ScreenOrientation orientation,
                              const AdRequest& request, AppOpenLoadCallback completion) {
    // Copies unitId because the next line moves it into the call record; in the other order the ad
    // would get a moved-from string.
    auto ad = std::make_shared<AppOpenAd>(simulator_, settings_.appOpen, unitId);
    SdkCall call{"LoadAppOpen", std::move(unitId), {}};
    call.details["orientation"] = ScreenOrientationName(orientation);
    ad->Load(
        request, std::move(call),
        [completion = std::move(completion)](std::shared_ptr<AppOpenAd> loaded,
                                             const AdError* error) { completion(loaded, error); });
}

const std::vector<SdkCall>& MobileAds::Calls() const {
    return simulator_->Calls();
}

}  // namespace platform::admob
