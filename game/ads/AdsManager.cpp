#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace game {
namespace {

// The registered manager; generation-checked, so it reads as null once its object is gone.
engine::WeakRef<AdsManager> gInstance;

constexpr const char* kConsentKey = "GDPRPolicy";
constexpr const char* kTemplateName = "Adsmanager";

}  // namespace

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
    t.Field("sceneLoadDelayTime", &AdsManager::sceneLoadDelayTime);
    t.Field("Admob_BannerPosition", &AdsManager::Admob_BannerPosition);
    t.Field("Admob_MediumRectBannerPosition", &AdsManager::Admob_MediumRectBannerPosition);
    t.Field("orvan_BannerPosition", &AdsManager::orvan_BannerPosition);
    t.Field("Enable_AdmobAdNetwork", &AdsManager::Enable_AdmobAdNetwork);
    t.Field("Enable_OrvanAdNetwork", &AdsManager::Enable_OrvanAdNetwork);
    t.Field("EnableAdmob_Banner", &AdsManager::EnableAdmob_Banner);
    t.Field("EnableAdmob_MediumRectBanner", &AdsManager::EnableAdmob_MediumRectBanner);
    t.Field("EnableOrvan_Banner", &AdsManager::EnableOrvan_Banner);
    t.Field("AdmobBannerLoaded", &AdsManager::AdmobBannerLoaded);
    t.Field("OrvanBannerLoaded", &AdsManager::OrvanBannerLoaded);
    t.Field("admob_Android_appId", &AdsManager::admob_Android_appId);
    t.Field("Admob_AppOpen_Android_Id", &AdsManager::Admob_AppOpen_Android_Id);
    t.Field("AdmobBanner_Android_Id", &AdsManager::AdmobBanner_Android_Id);
    t.Field("Admob_MediumRectBanner_Android_Id", &AdsManager::Admob_MediumRectBanner_Android_Id);
    t.Field("admob_Interstitial_AndroidId", &AdsManager::admob_Interstitial_AndroidId);
    t.Field("admob_Rewarded_AndroidId", &AdsManager::admob_Rewarded_AndroidId);
    t.Field("OrvanAd_AndroidId", &AdsManager::OrvanAd_AndroidId);
    t.Field("Orvan_Android_Banner_PlacementId", &AdsManager::Orvan_Android_Banner_PlacementId);
    t.Field("Orvan_Android_Video_PlacementId", &AdsManager::Orvan_Android_Video_PlacementId);
    t.Field("Orvan_Android_RewardVideo_PlacementId",
            &AdsManager::Orvan_Android_RewardVideo_PlacementId);
    t.Field("rateUsLink_Android", &AdsManager::rateUsLink_Android);
    t.Field("moreAppsLink_Android", &AdsManager::moreAppsLink_Android);
    t.Field("PrivacyPloicyURL_Android", &AdsManager::PrivacyPloicyURL_Android);
    t.Field("fillBarImage", &AdsManager::fillBarImage);
    t.Field("GDPRDialoge", &AdsManager::GDPRDialoge);
    t.Field("RewardedVideoActive", &AdsManager::RewardedVideoActive);
    t.Field("TestAdsEnable", &AdsManager::TestAdsEnable);
    t.Field("debugLogEnable", &AdsManager::debugLogEnable);

    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("ShowInterstitial_Admob", &AdsManager::ShowInterstitial_Admob);
    t.Operation("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
}

AdsManager* AdsManager::Registered() {
    return gInstance.Get();
}

AdsManager* AdsManager::Instance(engine::World& world) {
    if (!gInstance) {
        engine::GameObject* copy =
            world.Instantiate(kTemplateName, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        engine::Log::Info("instance not created********");
        if (copy) {
            world.DontDestroyOnLoad(*copy);
        }
        if (!gInstance) {
            // The template is missing or holds no manager: the game still needs one.
            engine::Log::ErrorF(
                "AdsManager: template \"{}\" gave no ad manager; using one with code defaults",
                kTemplateName);
            engine::GameObject& fallback = world.CreateObject(kTemplateName);
            fallback.AddComponent<AdsManager>();
            world.DontDestroyOnLoad(fallback);
        }
        gInstance->createdOnDemand_ = true;
    } else {
        engine::Log::Info("instance created********");
    }
    return gInstance.Get();
}

void AdsManager::OnCreate() {
    DebugLog("Adsmanager Awaked");
    if (!gInstance) {
        DebugLog("instance created in awake");
        gInstance.Reset(this);
        World().DontDestroyOnLoad(Owner());
    } else {
        // The first manager keeps its ads and state; this copy goes with its whole object.
        World().Destroy(Owner());
    }
    if (auto* store = World().Service<engine::SettingsStore>();
        store && !store->HasKey(kConsentKey)) {
        store->SetInt(kConsentKey, -1);
    }
}

void AdsManager::HideBanner() {
    DebugLog("HideBanner At Adsmanager");
}

void AdsManager::ShowInterstitial_Admob() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("ShowInterstitial_Admob At Adsmanager");
}

void AdsManager::Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork) {
    switch (priorityNetwork) {
        case AdNetworkPriorities::Admob:
            ShowInterstitial_Admob();
            break;
        case AdNetworkPriorities::Orvan:
            if (Enable_OrvanAdNetwork) {
                DebugLog("Show Orvan Ad At Adsmanager");
            }
            break;
    }
}

void AdsManager::ShowRewardedVideo() {
    DebugLog("ShowRewardedVideo At Adsmanager");
}

bool AdsManager::CheckRewardedVideoIsAvailable() {
    DebugLog("CheckRewardedVideoIsAvailable At Adsmanager");
    return Enable_AdmobAdNetwork || Enable_OrvanAdNetwork;
}

void AdsManager::DebugLog(std::string_view line) const {
    if (debugLogEnable) {
        engine::Log::Info(line);
    }
}

}  // namespace game
