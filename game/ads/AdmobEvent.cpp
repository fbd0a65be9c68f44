/*
 * Links the events of the AdMob ad objects held by AdsManager to log lines and to the manager's
 * state. Each Register method looks up the registered manager, takes its current ad object and
 * subscribes handlers to it, so it has to run after that object is made and again when a new one
 * takes its place. Most handlers only log; the banner and app-open ones also update the manager's
 * flags, and the app-open ones replace a spent ad. One component is the registered instance, and
 * it alone reacts when the application is paused or resumed.
 */
#include "game/ads/AdmobEvent.h"

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ads/AdsManager.h"

namespace game {
namespace {

using platform::admob::AdError;

// Does not own the component; it only records which one is registered.
engine::WeakRef<AdmobEvent> gInstance;

// The banner, medium rectangle and interstitial handlers share these texts, so a line alone does
// not tell which kind of ad it came from.
const char* const kLoadedLine = "HandleAdLoaded event received";
const char* const kOpenedLine = "HandleAdOpened event received";
const char* const kClosedLine = "HandleAdClosed event received";

std::string FailedToReceiveLine(const AdError& error) {
    return "HandleFailedToReceiveAd event received with message: " + error.ToString();
}

}  // namespace

// The strings are the names the operations are known by, separate from the C++ names: renaming a
// method should leave its string alone.
void AdmobEvent::Reflect(engine::TypeBuilder<AdmobEvent>& t) {
    t.Operation("RegisterAdmobBannerEvent", &AdmobEvent::RegisterAdmobBannerEvent);
    t.Operation("RegisterAdmob_MediumRect_BannerEvent",
                &AdmobEvent::RegisterAdmob_MediumRect_BannerEvent);
    t.Operation("RegisterAdmob_InterstitialEvent", &AdmobEvent::RegisterAdmob_InterstitialEvent);
    t.Operation("RegisterAdmob_RewardAdEvent", &AdmobEvent::RegisterAdmob_RewardAdEvent);
    t.Operation("RegisterAdmob_AppOpenAdEvent", &AdmobEvent::RegisterAdmob_AppOpenAdEvent);
}

// Null until a component has registered itself in OnCreate, so callers must test the result.
AdmobEvent* AdmobEvent::Instance() {
    return gInstance.Get();
}

void AdmobEvent::OnCreate() {
    // Guarded like the manager: a second one (on a second manager that is about to go) never
    // replaces the first.
    if (!gInstance && !Owner().IsDestroyRequested()) {
        // An owner already marked for destruction never gets here, which leaves the place free for
        // a component that will stay.
        gInstance.Reset(this);
    }
}

void AdmobEvent::OnApplicationPause(bool paused) {
    // Only the registered handler answers: a second manager's copy is on its way out.
    if (gInstance.Get() == this) {
        OnAppStateChanged(paused ? AppState::Background : AppState::Foreground);
    }
}

// Both states are logged, but only a return to the foreground asks the manager for an ad; going to
// the background does nothing more.
void AdmobEvent::OnAppStateChanged(AppState state) {
    engine::Log::InfoF("App State is {}", AppStateName(state));
    if (state == AppState::Foreground) {
        Ads().ShowAdIfAvailable();
    }
}

// ---------------------------------------------------------------- registration

void AdmobEvent::RegisterAdmobBannerEvent() {
    // Without a manager or a banner view this returns silently and subscribes nothing, so a call
    // made too early has to be repeated once the view exists.
    AdsManager* ads = AdsManager::Registered();
    if (!ads || !ads->admob_BannerView) {
        return;
    }
    auto& view = *ads->admob_BannerView;
    // The lambdas hold a plain pointer to this component and are valid only while it lives.
    view.OnAdLoaded.Add(*this, [this] { HandleOnAdLoaded(); });
    view.OnAdFailedToLoad.Add(*this, [this](const AdError& e) { HandleOnAdFailedToLoad(e); });
    view.OnAdOpening.Add(*this, [this] { HandleOnAdOpened(); });
    view.OnAdClosed.Add(*this, [this] { HandleOnAdClosed(); });
}

void AdmobEvent::RegisterAdmob_MediumRect_BannerEvent() {
    AdsManager* ads = AdsManager::Registered();
    if (!ads || !ads->admob_MediumRectBannerView) {
        return;
    }
    auto& view = *ads->admob_MediumRectBannerView;
    view.OnAdLoaded.Add(*this, [this] { HandleOnAdLoaded_MediumRectBanner(); });
    view.OnAdFailedToLoad.Add(
        *this, [this](const AdError& e) { HandleOnAdFailedToLoad_MediumRectBanner(e); });
    // Opening and closing only log, so both banners share those handlers. Load results need their
    // own, because the plain banner's handlers change AdmobBannerLoaded, which must not follow
    // this view.
    view.OnAdOpening.Add(*this, [this] { HandleOnAdOpened(); });
    view.OnAdClosed.Add(*this, [this] { HandleOnAdClosed(); });
}

void AdmobEvent::RegisterAdmob_InterstitialEvent() {
    AdsManager* ads = AdsManager::Registered();
    if (!ads || !ads->admob_Interstitial) {
        return;
    }
    auto& ad = *ads->admob_Interstitial;
    ad.OnAdLoaded.Add(*this, [this] { HandleInterstitialLoaded(); });
    ad.OnAdFailedToLoad.Add(*this, [this](const AdError& e) { HandleInterstitialFailedToLoad(e); });
    ad.OnAdOpening.Add(*this, [this] { HandleInterstitialOpened(); });
    ad.OnAdClosed.Add(*this, [this] { HandleInterstitialClosed(); });
}

void AdmobEvent::RegisterAdmob_RewardAdEvent() {
    AdsManager* ads = AdsManager::Registered();
    if (!ads || !ads->admob_RewardAd) {
        return;
    }
    auto& ad = *ads->admob_RewardAd;
    ad.OnAdLoaded.Add(*this, [this] { HandleRewardedAdLoaded(); });
    ad.OnAdFailedToLoad.Add(*this, [this](const AdError& e) { HandleRewardedAdFailedToLoad(e); });
    ad.OnAdOpening.Add(*this, [this] { HandleRewardedAdOpening(); });
    ad.OnAdFailedToShow.Add(*this, [this](const AdError& e) { HandleRewardedAdFailedToShow(e); });
    // Earning the reward and closing the ad are separate events; the handler for each only logs,
    // so no reward is granted from here.
    ad.OnUserEarnedReward.Add(
        *this, [this](const platform::admob::Reward& r) { HandleUserEarnedReward(r); });
    ad.OnAdClosed.Add(*this, [this] { HandleRewardedAdClosed(); });
}

void AdmobEvent::RegisterAdmob_AppOpenAdEvent() {
    AdsManager* ads = AdsManager::Registered();
    if (!ads || !ads->ad) {
        return;
    }
    // The dismiss and failure handlers drop this object and start another load, so these
    // subscriptions serve one ad only and the next needs its own call.
    auto& ad = *ads->ad;
    ad.OnAdFullScreenContentClosed.Add(*this, [this] { HandleAdDidDismissFullScreenContent(); });
    ad.OnAdFullScreenContentFailed.Add(
        *this, [this](const AdError& e) { HandleAdFailedToPresentFullScreenContent(e); });
    ad.OnAdFullScreenContentOpened.Add(*this, [this] { HandleAdDidPresentFullScreenContent(); });
    ad.OnAdImpressionRecorded.Add(*this, [this] { HandleAdDidRecordImpression(); });
    ad.OnAdPaid.Add(*this, [this](const platform::admob::AdValue& v) { HandlePaidEvent(v); });
}

// ---------------------------------------------------------------- banner handlers

void AdmobEvent::HandleOnAdLoaded() {
    AdsManager& ads = Ads();
    ads.DebugLog(kLoadedLine);
    ads.AdmobBannerLoaded = true;
}

void AdmobEvent::HandleOnAdFailedToLoad(const AdError& error) {
    AdsManager& ads = Ads();
    ads.DebugLog(FailedToReceiveLine(error));
    // A failure after an earlier success also lowers the flag: it tells how the latest load ended,
    // not whether one ever succeeded.
    ads.AdmobBannerLoaded = false;
}

void AdmobEvent::HandleOnAdOpened() {
    LogOnly(kOpenedLine);
}
void AdmobEvent::HandleOnAdClosed() {
    // Closing leaves AdmobBannerLoaded as it was; only load results change it.
    LogOnly(kClosedLine);
}
void AdmobEvent::HandleOnAdLoaded_MediumRectBanner() {
    LogOnly(kLoadedLine);
}
void AdmobEvent::HandleOnAdFailedToLoad_MediumRectBanner(const AdError& error) {
    LogOnly(FailedToReceiveLine(error));
}

// ---------------------------------------------------------------- interstitial and rewarded
// Their availability is read from the ad objects themselves, so these only log.

void AdmobEvent::HandleInterstitialLoaded() {
    LogOnly(kLoadedLine);
}
void AdmobEvent::HandleInterstitialFailedToLoad(const AdError& error) {
    LogOnly(FailedToReceiveLine(error));
}
void AdmobEvent::HandleInterstitialOpened() {
    LogOnly(kOpenedLine);
}
void AdmobEvent::HandleInterstitialClosed() {
    LogOnly(kClosedLine);
}

void AdmobEvent::HandleRewardedAdLoaded() {
    LogOnly("HandleRewardedAdLoaded event received");
}
void AdmobEvent::HandleRewardedAdFailedToLoad(const AdError& error) {
    LogOnly("HandleRewardedAdFailedToLoad event received with message: " + error.ToString());
}
void AdmobEvent::HandleRewardedAdOpening() {
    LogOnly("HandleRewardedAdOpening event received");
}
void AdmobEvent::HandleRewardedAdFailedToShow(const AdError& error) {
    // Logs just the message field, while load failures log the whole error through ToString().
    LogOnly("HandleRewardedAdFailedToShow event received with message: " + error.message);
}
void AdmobEvent::HandleRewardedAdClosed() {
    LogOnly("HandleRewardedAdClosed event received");
}

void AdmobEvent::HandleUserEarnedReward(const platform::admob::Reward& reward) {
    // {} writes the shortest text that reads back as the same double: "10", "0.5".
    LogOnly(fmt::format("HandleRewardedAdRewarded event received for {} {}", reward.amount,
                        reward.type));
}

// ---------------------------------------------------------------- app-open handlers

void AdmobEvent::HandleAdDidPresentFullScreenContent() {
    AdsManager& ads = Ads();
    ads.DebugLog("Displayed app open ad");
    // Raised only once the ad is really on screen, and lowered again when it is dismissed.
    ads.isShowingAd_Appopen = true;
}

void AdmobEvent::HandleAdDidDismissFullScreenContent() {
    AdsManager& ads = Ads();
    ads.DebugLog("Closed app open ad");
    // The SDK keeps the ad alive until this handler returns.
    ads.ad.reset();
    // The old ad is dropped and the flag lowered before loading, so the load starts with no ad
    // held and none marked as showing.
    ads.isShowingAd_Appopen = false;
    ads.LoadAd_AppOpen();
}

void AdmobEvent::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    AdsManager& ads = Ads();
    // The error is read before the ad is dropped and not used afterwards. The showing flag is left
    // alone, as only a presented ad raises it.
    ads.DebugLog(fmt::format("Failed to present the app open ad (reason: {})", error.message));
    ads.ad.reset();
    ads.LoadAd_AppOpen();
}

void AdmobEvent::HandleAdDidRecordImpression() {
    LogOnly("Recorded appopen ad impression");
}

// For currency USD and value 5000 the line reads "Received paid event. (currency: USD, value:
// 5000".
void AdmobEvent::HandlePaidEvent(const platform::admob::AdValue& value) {
    // The line has no closing parenthesis: log readers match it as it is.
    LogOnly(fmt::format("Received paid event. (currency: {}, value: {}", value.currencyCode,
                        value.value));
}

// ---------------------------------------------------------------- helpers

AdsManager& AdmobEvent::Ads() {
    // Handlers reach the manager through their own world and rely on getting one, whereas the
    // Register methods use Registered() and accept that there may be none.
    return *AdsManager::Instance(World());
}

// Callers may pass a temporary string: it lives until the call returns, so the view stays valid
// while the line is logged.
void AdmobEvent::LogOnly(std::string_view line) {
    Ads().DebugLog(line);
}

}  // namespace game
