#pragma once
// Receives AdMob's events for the ad manager's ad objects: keeps the banner's loaded flag and
// the app-open state current, requests the next app-open ad, and logs every event. Sits on
// the ad manager's persistent object; the first one created is the instance.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ads/AppState.h"
#include "platform/admob/AdError.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/Reward.h"

namespace game {

class AdsManager;

class AdmobEvent final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdmobEvent";
    static void Reflect(engine::TypeBuilder<AdmobEvent>& t);

    /// The registered handler component, or null.
    static AdmobEvent* Instance();

    void OnCreate() override;
    /// The engine's background (window minimised or unfocused) and foreground notices.
    void OnApplicationPause(bool paused) override;

    /// Always logs "App State is <state>"; coming to the foreground shows the app-open ad when
    /// one is available.
    void OnAppStateChanged(AppState state);

    // ---- registration: attach the handlers to the ad object the manager now holds ----
    void RegisterAdmobBannerEvent();
    void RegisterAdmob_MediumRect_BannerEvent();
    void RegisterAdmob_InterstitialEvent();
    void RegisterAdmob_RewardAdEvent();
    void RegisterAdmob_AppOpenAdEvent();

    // ---- handlers (main thread; each reaches the manager through its accessor) ----
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const platform::admob::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLoaded_MediumRectBanner();
    void HandleOnAdFailedToLoad_MediumRectBanner(const platform::admob::AdError& error);
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const platform::admob::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const platform::admob::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const platform::admob::AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const platform::admob::Reward& reward);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const platform::admob::AdError& error);
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const platform::admob::AdValue& value);

private:
    /// The manager through its accessor (one log line), for one handler run.
    AdsManager& Ads();
    /// A handler whose only effect is its log line.
    void LogOnly(std::string_view line);
};

}  // namespace game
