#pragma once
// The one persistent ad manager: the game's only way to its two ad networks (AdMob and Orvan
// Ads). Lives on the splash scene's manager object, or on a copy of the "Adsmanager" template
// made on demand by Instance(); survives every scene load. Holds the AdMob ad objects it
// requested. Owned by its scene object; main thread only.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ads/AdNetworkPriorities.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AppOpenAd.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/InterstitialAd.h"
#include "platform/admob/RewardedAd.h"
#include "platform/orvan/BannerPosition.h"

namespace platform::admob {
class MobileAds;
}
namespace platform::orvan {
class OrvanAds;
}

namespace game {

class AdmobEvent;
class OrvanAdsEventListener;

class AdsManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    static void Reflect(engine::TypeBuilder<AdsManager>& t);

    /// The registered manager of this run. When there is none yet, copies the "Adsmanager"
    /// template in, keeps it across scene loads and returns it; never null (a missing or broken
    /// template falls back to a manager with code defaults). Logs one line on every call.
    static AdsManager* Instance(engine::World& world);
    /// The registered manager, or null; writes nothing (the handlers' registration, tests).
    static AdsManager* Registered();

    // ---- start-up on the splash ----
    /// Starts both networks and requests the first ads (banners one second later; rewarded
    /// videos only with RewardedVideoActive). Runs at start and after each consent answer.
    void InitAllAds();
    /// The consent dialog's buttons: stores "GDPRPolicy" (1 agree, 0 refuse), hands the
    /// answer to Orvan, hides the dialog and runs InitAllAds again.
    void SetGDPRActivation(bool isAgree);

    // ---- the operations the level flow calls ----
    /// Hides the AdMob and Orvan banners (kept loaded) and clears both loaded flags; the
    /// medium rectangle stays as it is (level start).
    void HideBanner();
    /// Shows the loaded AdMob interstitial and requests the next one at once; with none loaded
    /// requests one and shows the Orvan video instead (pause).
    void ShowInterstitial_Admob();
    /// Orvan: its video only; Admob: ShowInterstitial_Admob (every third finished play).
    void Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork);
    /// Shows AdMob's rewarded video when loaded, else Orvan's when available, else nothing
    /// (continue, bonus, doubled reward). The outcome never reaches the caller.
    void ShowRewardedVideo();
    /// True when either network holds a rewarded video; false requests one on both.
    bool CheckRewardedVideoIsAvailable();

    // ---- full-screen ads ----
    /// Shows the Orvan interstitial video placement; nothing loaded reaches the listener as a
    /// show failure.
    void ShowOrvanAd();
    bool Check_Admob_RewardAd();
    bool Check_Orvan_RewardAd();
    /// Shows AdMob's rewarded video when loaded, else requests a new one.
    void ShowAdmob_RewardAd();
    void ShowOrvan_RewardAd();
    /// An app-open ad is held and was loaded less than 4 hours ago (UTC).
    bool Is_AppOpen_AdAvailable() const;
    /// Shows the app-open ad when available and none is showing.
    void ShowAdIfAvailable();
    /// The UTC clock the app-open expiry reads; unset: the system clock. Tests move time.
    void SetUtcClock(std::function<std::chrono::system_clock::time_point()> now);

    // ---- banners (the scene data's buttons; none of them requests a banner) ----
    /// The AdMob banner when enabled, otherwise the Orvan one.
    void ShowBanner();
    void ShowAdmob_Banner();
    void ShowAdmob_MediumRectBanner();
    void HideAdmob_MediumRectBanner();

    // ---- network start-up and loaders (each returns at once when its network is off) ----
    void InitializeGoogleMobileAds();
    void InitOrvanAd();
    /// The banners of every enabled kind (AdMob's shown as soon as it loads).
    void Initialize_AllBanner_Ads();
    void RequestBanner_Admob();
    void Load_Orvan_Banner();
    /// Loaded hidden; shown by the banner operations.
    void Request_MediumRectBanner_Admob();
    void RequestInterstitial_Admob();
    /// Loads the Orvan interstitial video placement.
    void LoadOrvanAd();
    void Request_Admob_RewardAdVideo();
    void LoadOrvan_RewardAd();
    void LoadAd_AppOpen();

    // ---- buttons of the scene data ----
    void RateUs();
    void MoreApps();
    void PrivacyPolicy();
    /// After 0.15 s of real time: hides and destroys the AdMob banners and interstitial (their
    /// slots are emptied) and hides the Orvan banner, keeping it loaded.
    void DestroyAllAds();

    // ---- the second network's analytics (no log line, no network switch) ----
    /// Sends Orvan's standard level-start event for level "level_start", level_index = levelnum.
    void OrvanAnalytics_levelStart(int levelnum);
    /// Sends Orvan's standard level-complete event for level "level_complete", level_index =
    /// levelnum.
    void OrvanAnalytics_levelComplete(int levelnum);

    /// Writes one line while debugLogEnable is on (the manager's and its handlers' lines).
    void DebugLog(std::string_view line) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    // ---- configuration (scene data; names are the scene-data contract) ----
    float sceneLoadDelayTime = 3.0f;  ///< seconds of real time on the splash
    platform::admob::AdPosition Admob_BannerPosition = platform::admob::AdPosition::Top;
    platform::admob::AdPosition Admob_MediumRectBannerPosition = platform::admob::AdPosition::Top;
    platform::orvan::BannerPosition orvan_BannerPosition =
        platform::orvan::BannerPosition::TopCenter;
    bool Enable_AdmobAdNetwork = true;  ///< master switch of every AdMob operation
    bool Enable_OrvanAdNetwork = true;  ///< master switch of every Orvan operation
    bool EnableAdmob_Banner = true;
    bool EnableAdmob_MediumRectBanner = true;
    bool EnableOrvan_Banner = true;
    bool AdmobBannerLoaded = false;
    bool OrvanBannerLoaded = false;
    std::string admob_Android_appId;  ///< kept as configuration; the SDK reads its own
    std::string Admob_AppOpen_Android_Id;
    std::string AdmobBanner_Android_Id;
    std::string Admob_MediumRectBanner_Android_Id;
    std::string admob_Interstitial_AndroidId;
    std::string admob_Rewarded_AndroidId;
    std::string OrvanAd_AndroidId;  ///< the Orvan game id
    std::string Orvan_Android_Banner_PlacementId = "Banner";
    std::string Orvan_Android_Video_PlacementId = "video";
    std::string Orvan_Android_RewardVideo_PlacementId = "rewardedVideo";
    std::string rateUsLink_Android;
    std::string moreAppsLink_Android;
    std::string PrivacyPloicyURL_Android = "https://shatter-range.example/privacy-policy.html";
    engine::WeakRef<engine::GameObject> fillBarImage;  ///< unused; kept for the scene data
    engine::WeakRef<engine::GameObject> GDPRDialoge;   ///< the consent dialog
    bool RewardedVideoActive = false;
    bool TestAdsEnable = false;  ///< published test units on AdMob, test mode on Orvan
    bool debugLogEnable = false;
    /// Receives every Orvan result; the template points it at its own root.
    engine::WeakRef<OrvanAdsEventListener> orvanAdEventListener;

    // ---- state, written by the loaders and the network handlers ----
    std::shared_ptr<platform::admob::AppOpenAd> ad;  ///< the loaded app-open ad, or none
    bool isShowingAd_Appopen = false;
    /// When `ad` was loaded (UTC); unset before the first load.
    std::optional<std::chrono::system_clock::time_point> loadTime;
    bool orvanRewardedAdAvailable = false;

    // The AdMob ad objects of the run: the latest requested of each kind, or none. The
    // manager holds the only game reference; the SDK keeps an object alive while its events
    // are in flight.
    std::shared_ptr<platform::admob::BannerView> admob_BannerView;
    std::shared_ptr<platform::admob::BannerView> admob_MediumRectBannerView;
    std::shared_ptr<platform::admob::InterstitialAd> admob_Interstitial;
    std::shared_ptr<platform::admob::RewardedAd> admob_RewardAd;

    /// True for a manager that Instance() copied in (not the splash scene's): it must not run
    /// the splash's start-up move to the next scene.
    bool CreatedOnDemand() const { return createdOnDemand_; }

private:
    void HideAdmob_Banner();
    /// true: shows the Orvan banner once it has loaded; false: hides it, keeping it loaded.
    void Show_OrvanBanner(bool isShow);
    std::chrono::system_clock::time_point UtcNow() const;
    platform::admob::MobileAds* Admob() const;
    platform::orvan::OrvanAds* Orvan() const;
    /// "GDPRPolicy": -1 not answered (also without a store), 0 refused, 1 agreed.
    int ConsentAnswer() const;
    /// The consent extra from "GDPRPolicy": "npa" = "0" only when the player agreed.
    platform::admob::AdRequest BuildAdRequest() const;
    /// The published test unit when TestAdsEnable is on, else the configured one.
    std::string UnitFor(const std::string& configured, std::string_view testUnit) const;
    /// The AdmobEvent that takes the handlers of a new ad; logs an error line when none.
    AdmobEvent* EventsFor(std::string_view loader) const;
    void OnAppOpenLoaded(std::shared_ptr<platform::admob::AppOpenAd> loaded,
                         const platform::admob::AdError* error);
    void OpenUrl(const std::string& url) const;
    engine::Routine DestroyAllAdsAfterDelay();
    /// After sceneLoadDelayTime of real time (and, where the app asks, the consent answer)
    /// loads the scene after the splash.
    engine::Routine SceneLoad();
    /// The windowed splash still holds for the player's consent answer.
    bool ConsentPending() const;
    /// The consent dialog is on screen: no full-screen ad may cover it (an unanswered
    /// consent still gets ads, with npa=1, once the dialog is gone).
    bool ConsentDialogShown() const;

    bool createdOnDemand_ = false;
    bool appOpenLoading_ = false;    // an app-open load is in flight
    bool sceneMoveStarted_ = false;  // the one move off the splash of this launch
    // HideBanner came last (a level is being played): a banner requested since, such as the
    // second start of the networks after a late consent answer, stays hidden until ShowBanner.
    bool bannersHidden_ = false;
    std::function<std::chrono::system_clock::time_point()> utcNow_;
};

}  // namespace game
