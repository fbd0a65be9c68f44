/*
 * Turns the Orvan SDK's callbacks into debug lines and, for placement results, into state changes
 * on the ad manager. A finished load raises the rewarded flag, and a fully watched rewarded video
 * lowers it and requests the next load, whose result comes back here. No state is kept in the
 * listener: each handler looks up the manager afresh through Ads().
 */
#include "game/ads/OrvanAdsEventListener.h"

#include "game/ads/AdsManager.h"

namespace game {

using platform::orvan::ShowCompletionState;

void OrvanAdsEventListener::OnInitializationComplete() {
    LogOnly(" orvan initialization complete");
}

void OrvanAdsEventListener::OnInitializationFailed(platform::orvan::InitializationError,
                                                   const std::string&) {
    LogOnly(" orvan initialization failed");
}

void OrvanAdsEventListener::OnOrvanAdsAdLoaded(const std::string& placementId) {
    AdsManager& ads = Ads();
    ads.DebugLog(placementId + " orvan interstitial loaded");
    // Loads of every placement arrive here, so the id decides: with the default ids,
    // "rewardedVideo" raises the flag and "video" only logs.
    if (placementId == ads.Orvan_Android_RewardVideo_PlacementId) {
        ads.orvanRewardedAdAvailable = true;
    }
}

void OrvanAdsEventListener::OnOrvanAdsFailedToLoad(const std::string& placementId,
                                                   platform::orvan::LoadError error,
                                                   const std::string&) {
    AdsManager& ads = Ads();
    ads.DebugLog(placementId + " orvan interstitial failed to load with error : " +
                 platform::orvan::LoadErrorName(error));
    if (placementId == ads.Orvan_Android_RewardVideo_PlacementId) {
        ads.orvanRewardedAdAvailable = false;
    }
}

void OrvanAdsEventListener::OnOrvanAdsShowFailure(const std::string& placementId,
                                                  platform::orvan::ShowError error,
                                                  const std::string&) {
    LogOnly(placementId + " orvan interstitial failed to show with error : " +
            platform::orvan::ShowErrorName(error));
}

void OrvanAdsEventListener::OnOrvanAdsShowStart(const std::string& placementId) {
    LogOnly(placementId + " orvan interstitial Show");
}

void OrvanAdsEventListener::OnOrvanAdsShowClick(const std::string& placementId) {
    LogOnly(placementId + " orvan interstitial Show clicked");
}

void OrvanAdsEventListener::OnOrvanAdsShowComplete(const std::string& placementId,
                                                   ShowCompletionState state) {
    AdsManager& ads = Ads();
    ads.DebugLog(placementId + " orvan interstitial Show completed");
    // Both conditions count: "rewardedVideo" ending as Completed enters this branch, while
    // "video", or a rewarded video ended early, goes on to LoadOrvanAd().
    if (placementId == ads.Orvan_Android_RewardVideo_PlacementId &&
        state == ShowCompletionState::Completed) {
        ads.DebugLog("Orvan Ads Rewarded Ad Completed");
        // Cleared before the reload, so that a load result reported during the call below would
        // not be overwritten.
        ads.orvanRewardedAdAvailable = false;
        ads.LoadOrvan_RewardAd();
        return;
    }
    // A skipped rewarded video keeps its flag: the placement may still hold an ad.
    ads.LoadOrvanAd();
}

void OrvanAdsEventListener::OnBannerLoaded() {
    LogOnly("Banner loaded");
}
void OrvanAdsEventListener::OnBannerError(const std::string& message) {
    LogOnly("Banner Error: " + message);
}
void OrvanAdsEventListener::OnBannerClicked() {
    LogOnly("Orvan Banner clicked");
}
void OrvanAdsEventListener::OnBannerShown() {
    LogOnly("Orvan Banner Shown");
}
void OrvanAdsEventListener::OnBannerHidden() {
    LogOnly("Orvan Banner Hide");
}

// Dereferenced without a check because Instance() never returns null; with no manager registered,
// this call creates one.
AdsManager& OrvanAdsEventListener::Ads() {
    return *AdsManager::Instance(World());
}

// The accessor writes its own line even when debugLogEnable is off and DebugLog() drops this one.
void OrvanAdsEventListener::LogOnly(std::string_view line) {
    Ads().DebugLog(line);
}

}  // namespace game
