#pragma once
// The one persistent ad manager: the game's only way to its two ad networks (AdMob and Orvan
// Ads). Lives on the splash scene's manager object, or on a copy of the "Adsmanager" template
// made on demand by Instance(); survives every scene load. Owned by its scene object.

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ads/AdNetworkPriorities.h"
#include "platform/admob/AdPosition.h"
#include "platform/orvan/BannerPosition.h"

namespace game {

class AdsManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdsManager";
    static void Reflect(engine::TypeBuilder<AdsManager>& t);

    /// The registered manager of this run. When there is none yet, copies the "Adsmanager"
    /// template in, keeps it across scene loads and returns it; never null (a missing or broken
    /// template falls back to a manager with code defaults). Logs one line on every call.
    static AdsManager* Instance(engine::World& world);
    /// The registered manager, or null; writes nothing (tests, inspectors).
    static AdsManager* Registered();

    // ---- the operations the level flow calls ----
    /// Hides the banners (level start).
    void HideBanner();
    /// Shows an AdMob interstitial when one is ready (pause).
    void ShowInterstitial_Admob();
    /// Shows an interstitial of the given network first (every third finished play).
    void Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork);
    /// Shows a rewarded video of whichever network has one (continue, bonus, doubled reward).
    /// The outcome never reaches the caller.
    void ShowRewardedVideo();
    /// True when a rewarded video can be shown now.
    bool CheckRewardedVideoIsAvailable();

    void OnCreate() override;

    // ---- configuration (scene data; names are the scene-data contract) ----
    float sceneLoadDelayTime = 3.0f;  ///< seconds of real time on the splash
    platform::admob::AdPosition Admob_BannerPosition = platform::admob::AdPosition::Top;
    platform::admob::AdPosition Admob_MediumRectBannerPosition = platform::admob::AdPosition::Top;
    platform::orvan::BannerPosition orvan_BannerPosition =
        platform::orvan::BannerPosition::TopCenter;
    bool Enable_AdmobAdNetwork = true;
    bool Enable_OrvanAdNetwork = true;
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
    bool TestAdsEnable = false;
    bool debugLogEnable = false;

    // ---- state ----
    bool isShowingAd_Appopen = false;
    bool orvanRewardedAdAvailable = false;

    /// True for a manager that Instance() copied in (not the splash scene's): it must not run
    /// the splash's start-up move to the next scene.
    bool CreatedOnDemand() const { return createdOnDemand_; }

private:
    /// Writes one line while debugLogEnable is on.
    void DebugLog(std::string_view line) const;

    bool createdOnDemand_ = false;
};

}  // namespace game
