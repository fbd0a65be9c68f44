#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/GameMessages.h"
#include "game/ads/AdmobEvent.h"
#include "game/ads/ConsentPrompt.h"
#include "game/ads/OrvanAdsEventListener.h"
#include "platform/admob/MobileAds.h"
#include "platform/analytics/OrvanAnalytics.h"
#include "platform/orvan/MetaData.h"
#include "platform/orvan/OrvanAds.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "platform/url/UrlOpener.h"

namespace game {
namespace {

using platform::admob::AdRequest;
using platform::admob::AdSize;

// The registered manager; generation-checked, so it reads as null once its object is gone.
engine::WeakRef<AdsManager> gInstance;

// Stored values: -1 for not answered, 0 for refused, 1 for agreed.
constexpr const char* kConsentKey = "GDPRPolicy";
constexpr const char* kTemplateName = "Adsmanager";

// AdMob's published test units: what every request uses while TestAdsEnable is on.
constexpr std::string_view kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
constexpr std::string_view kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
constexpr std::string_view kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
constexpr std::string_view kTestAppOpenUnit = "ca-app-pub-3940256099942544/3419835294";

constexpr AdSize kMediumRectSize{200, 200};  // dp
constexpr float kDestroyAllDelay = 0.15f;    // seconds of real time
constexpr float kBannerDelay = 1.0f;         // seconds from start-up to the banner requests
constexpr double kAppOpenExpiryHours = 4.0;  // an app-open ad is stale from then on

// The listener as the Orvan SDK takes it; empty when the scene data gave none.
template <class Listener>
platform::orvan::ListenerRef<Listener> ListenerOf(
    const engine::WeakRef<OrvanAdsEventListener>& listener) {
    // A listener whose object has since been destroyed reads as null too, so the network call
    // still goes out, only without anyone to report to.
    if (OrvanAdsEventListener* l = listener.Get()) {
        return *l;
    }
    return {};
}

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
    t.Field("orvanAdEventListener", &AdsManager::orvanAdEventListener);

    t.Operation("InitAllAds", &AdsManager::InitAllAds);
    t.Operation("SetGDPRActivation", &AdsManager::SetGDPRActivation);
    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("ShowInterstitial_Admob", &AdsManager::ShowInterstitial_Admob);
    t.Operation("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
    t.Operation("ShowOrvanAd", &AdsManager::ShowOrvanAd);
    t.Operation("ShowAdIfAvailable", &AdsManager::ShowAdIfAvailable);
    t.Operation("ShowBanner", &AdsManager::ShowBanner);
    t.Operation("ShowAdmob_Banner", &AdsManager::ShowAdmob_Banner);
    t.Operation("ShowAdmob_MediumRectBanner", &AdsManager::ShowAdmob_MediumRectBanner);
    t.Operation("HideAdmob_MediumRectBanner", &AdsManager::HideAdmob_MediumRectBanner);
    t.Operation("InitializeGoogleMobileAds", &AdsManager::InitializeGoogleMobileAds);
    t.Operation("InitOrvanAd", &AdsManager::InitOrvanAd);
    t.Operation(kInitializeAllBannerAds, &AdsManager::Initialize_AllBanner_Ads);
    t.Operation("RequestBanner_Admob", &AdsManager::RequestBanner_Admob);
    t.Operation("Load_Orvan_Banner", &AdsManager::Load_Orvan_Banner);
    t.Operation("Request_MediumRectBanner_Admob", &AdsManager::Request_MediumRectBanner_Admob);
    t.Operation("RequestInterstitial_Admob", &AdsManager::RequestInterstitial_Admob);
    t.Operation("LoadOrvanAd", &AdsManager::LoadOrvanAd);
    t.Operation("Request_Admob_RewardAdVideo", &AdsManager::Request_Admob_RewardAdVideo);
    t.Operation("LoadOrvan_RewardAd", &AdsManager::LoadOrvan_RewardAd);
    t.Operation("LoadAd_AppOpen", &AdsManager::LoadAd_AppOpen);
    t.Operation("RateUs", &AdsManager::RateUs);
    t.Operation("MoreApps", &AdsManager::MoreApps);
    t.Operation("PrivacyPolicy", &AdsManager::PrivacyPolicy);
    t.Operation("DestroyAllAds", &AdsManager::DestroyAllAds);
    t.Operation("OrvanAnalytics_levelStart", &AdsManager::OrvanAnalytics_levelStart);
    t.Operation("OrvanAnalytics_levelComplete", &AdsManager::OrvanAnalytics_levelComplete);
}

// ---------------------------------------------------------------- singleton

AdsManager* AdsManager::Registered() {
    // Unlike Instance this never creates a manager: the result is null before the first OnCreate
    // and again once the manager's object is gone.
    return gInstance.Get();
}

// Returns the registered manager, making one when there is none: first from the template, then as
// a bare object with code defaults. Neither branch sets gInstance itself; the new component's
// OnCreate does, so the checks below rely on OnCreate having run by the time Instantiate or
// AddComponent returns.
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
        // OnStart reads this flag to leave out the move off the splash, so it has to be set before
        // the new manager starts.
        gInstance->createdOnDemand_ = true;
    } else {
        engine::Log::Info("instance created********");
    }
    return gInstance.Get();
}

// The first manager to get here becomes the instance and is kept across scene loads; a later one
// destroys its own object. OnStart repeats the test against gInstance, because a copy marked for
// destruction may still be started.
void AdsManager::OnCreate() {
    DebugLog("Adsmanager Awaked");
    if (!gInstance) {
        DebugLog("instance created in awake");
        gInstance.Reset(this);
        World().DontDestroyOnLoad(Owner());
        // The app installs the networks with its --sim settings; tests and tools that do not
        // get the defaults.
        platform::SimulatedAdNetworks::EnsureInstalled(World());
    } else {
        // The first manager keeps its ads and state; this copy goes with its whole object.
        World().Destroy(Owner());
    }
    // Seeds the "not answered" value, so later reads do not depend on what the store returns for
    // an absent key. HasKey protects an answer kept from an earlier launch.
    if (auto* store = World().Service<engine::SettingsStore>();
        store && !store->HasKey(kConsentKey)) {
        store->SetInt(kConsentKey, -1);
    }
}

// ---------------------------------------------------------------- start-up and consent

void AdsManager::OnEnable() {
    DebugLog("Adsmanager Enabled");
}

// Sets the dialog's visibility, starts the ads, then the move to the next scene. With -1 stored
// and no preset the dialog opens; with 0 or 1 stored it stays closed; with -1 stored and a preset
// it stays closed and the preset is applied at the end.
void AdsManager::OnStart() {
    if (gInstance.Get() != this) {
        return;  // a later scene's copy, on its way out
    }
    DebugLog("Adsmanager Started");
    const int consent = ConsentAnswer();
    const auto* prompt = World().Service<ConsentPrompt>();
    // A stored answer wins over a preset: with 0 stored and a preset of true, preset is false here
    // and the 0 stays.
    const bool preset = consent == -1 && prompt && prompt->presetAnswer.has_value();
    if (engine::GameObject* dialog = GDPRDialoge.Get()) {
        // ConsentDialogShown and ConsentPending both read the dialog's active state, so it is
        // settled before any ad or scene move starts.
        dialog->SetActive(consent == -1 && !preset);
    }
    // Does not wait for the consent answer. Until that is 1, BuildAdRequest sends npa as "1", and
    // SetGDPRActivation repeats these loads once the answer is in.
    InitAllAds();
    // Only the splash's own manager moves on, once per launch: a copy made on demand sits in
    // the game scene already, where "the next scene" does not exist.
    if (!createdOnDemand_ && !sceneMoveStarted_ && World().Scenes().ActiveSceneBuildIndex() == 0) {
        sceneMoveStarted_ = true;
        StartRoutine(SceneLoad());
    }
    if (preset) {
        // Takes the same path as an answer given in the dialog: it is stored, passed to Orvan, and
        // the loads run a second time with it.
        SetGDPRActivation(*prompt->presetAnswer);
    }
}

void AdsManager::InitAllAds() {
    DebugLog("Initialization of All ads");
    InitializeGoogleMobileAds();
    InitOrvanAd();
    Invoke(kInitializeAllBannerAds, kBannerDelay);
    RequestInterstitial_Admob();
    LoadOrvanAd();
    if (RewardedVideoActive) {
        Request_Admob_RewardAdVideo();
        LoadOrvan_RewardAd();
    }
}

// Waits out the splash, then for consent if that is required, and loads the scene after the
// splash.
engine::Routine AdsManager::SceneLoad() {
    DebugLog("splash deactive");
    // Read before the first wait, so the target stays the scene after the splash even if another
    // scene becomes active meanwhile: index 0 here gives a load of scene 1.
    const int splashIndex = World().Scenes().ActiveSceneBuildIndex();
    co_await engine::WaitRealtime{sceneLoadDelayTime};
    // Asked again each frame. The loop ends when an answer is stored or the dialog is no longer
    // visible, whichever comes first.
    while (ConsentPending()) {
        co_await engine::NextFrame{};
    }
    World().Scenes().LoadScene(splashIndex + 1);
}

// The gate that full-screen ads pass before they show; banners do not ask it. A dialog that is
// missing, or whose parent is inactive, counts as not shown.
bool AdsManager::ConsentDialogShown() const {
    const engine::GameObject* dialog = GDPRDialoge.Get();
    if (dialog && dialog->ActiveInHierarchy()) {
        DebugLog("no full-screen ad over the consent dialog");
        return true;
    }
    return false;
}

// Holds the splash only while all conditions are met: a prompt that asks for waiting, a visible
// dialog and no stored answer. Without a settings store ConsentAnswer stays at -1, and it is the
// closing of the dialog that ends the wait.
bool AdsManager::ConsentPending() const {
    const auto* prompt = World().Service<ConsentPrompt>();
    const engine::GameObject* dialog = GDPRDialoge.Get();
    return prompt && prompt->waitForAnswer && dialog && dialog->ActiveInHierarchy() &&
           ConsentAnswer() == -1;
}

// Records the answer, tells Orvan, closes the dialog and loads again. The store must be written
// before InitAllAds, since BuildAdRequest reads it: true stores 1 and new AdMob requests carry npa
// "0"; false stores 0 and they carry "1".
void AdsManager::SetGDPRActivation(bool isAgree) {
    if (auto* store = World().Service<engine::SettingsStore>()) {
        store->SetInt(kConsentKey, isAgree ? 1 : 0);
    }
    // Set ahead of InitAllAds, so the Orvan loads made there come after the consent value.
    if (Enable_OrvanAdNetwork) {
        if (auto* orvan = Orvan()) {
            orvan->SetMetaData(
                platform::orvan::MetaData("gdpr").Set("consent", isAgree ? "true" : "false"));
        }
    }
    if (engine::GameObject* dialog = GDPRDialoge.Get()) {
        dialog->SetActive(false);
    }
    // The move off the splash started at start and now sees the answer; a second one would
    // load the game scene twice, or from the game scene a scene that does not exist.
    InitAllAds();
}

// ---------------------------------------------------------------- interstitials

void AdsManager::Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork) {
    // Picks the network that is tried first. The Admob case has Orvan behind it, because
    // ShowInterstitial_Admob turns to ShowOrvanAd when nothing is loaded; the Orvan case tries
    // Orvan alone.
    switch (priorityNetwork) {
        case AdNetworkPriorities::Orvan:
            ShowOrvanAd();
            break;
        case AdNetworkPriorities::Admob:
            ShowInterstitial_Admob();
            break;
    }
}

// Shows a loaded interstitial, or starts a load and lets Orvan fill the gap. While the consent
// dialog is up it neither shows nor requests anything, and with AdMob switched off it returns
// without trying Orvan.
void AdsManager::ShowInterstitial_Admob() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("ShowInterstitial_Admob At Adsmanager");
    if (ConsentDialogShown()) {
        return;
    }
    if (admob_Interstitial && admob_Interstitial->IsLoaded()) {
        // Show has to come first: RequestInterstitial_Admob puts a new, unloaded ad in the slot,
        // so in the reverse order the loaded one would be lost.
        admob_Interstitial->Show();
        // The next one loads while this one is still on screen.
        RequestInterstitial_Admob();
    } else {
        RequestInterstitial_Admob();
        ShowOrvanAd();
    }
}

void AdsManager::ShowOrvanAd() {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("Show Orvan Ad At Adsmanager");
    // Nothing loaded is reported to the listener as a show failure.
    if (auto* orvan = Orvan(); orvan && !ConsentDialogShown()) {
        orvan->Show(Orvan_Android_Video_PlacementId,
                    ListenerOf<platform::orvan::ShowListener>(orvanAdEventListener));
    }
}

// ---------------------------------------------------------------- rewarded videos

bool AdsManager::CheckRewardedVideoIsAvailable() {
    // A query with a side effect: when neither network has a rewarded video it asks both for one
    // and returns false, so a later call can return true.
    DebugLog("CheckRewardedVideoIsAvailable At Adsmanager");
    if (Check_Admob_RewardAd() || Check_Orvan_RewardAd()) {
        return true;
    }
    Request_Admob_RewardAdVideo();
    LoadOrvan_RewardAd();
    return false;
}

bool AdsManager::Check_Admob_RewardAd() {
    if (!Enable_AdmobAdNetwork) {
        return false;
    }
    DebugLog("Check_ShowAdmob_RewardAd At Adsmanager");
    return admob_RewardAd && admob_RewardAd->IsLoaded();
}

bool AdsManager::Check_Orvan_RewardAd() {
    if (!Enable_OrvanAdNetwork) {
        return false;
    }
    DebugLog("Check_Orvan_RewardAd At Adsmanager");
    // No Orvan ad object is held, so the answer comes from a flag rather than from an ad's own
    // loaded state as with AdMob.
    return orvanRewardedAdAvailable;
}

// AdMob goes first, Orvan second. When neither is ready nothing is shown and nothing is requested;
// starting loads is left to CheckRewardedVideoIsAvailable.
void AdsManager::ShowRewardedVideo() {
    DebugLog("ShowRewardedVideo At Adsmanager");
    if (Check_Admob_RewardAd()) {
        ShowAdmob_RewardAd();
    } else if (Check_Orvan_RewardAd()) {
        ShowOrvan_RewardAd();
    }
}

// Tests the slot again, so it also holds when called without Check_Admob_RewardAd. Without a
// loaded ad it requests one for a later call. Unlike the interstitial, no follow-up ad is
// requested after Show.
void AdsManager::ShowAdmob_RewardAd() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("ShowAdmob_RewardAd At Adsmanager");
    if (ConsentDialogShown()) {
        return;
    }
    if (admob_RewardAd && admob_RewardAd->IsLoaded()) {
        admob_RewardAd->Show();
    } else {
        Request_Admob_RewardAdVideo();
    }
}

void AdsManager::ShowOrvan_RewardAd() {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("ShowOrvan_RewardAd At Adsmanager");
    if (auto* orvan = Orvan(); orvan && !ConsentDialogShown()) {
        orvan->Show(Orvan_Android_RewardVideo_PlacementId,
                    ListenerOf<platform::orvan::ShowListener>(orvanAdEventListener));
    }
}

// ---------------------------------------------------------------- app-open ad

bool AdsManager::Is_AppOpen_AdAvailable() const {
    // OnAppOpenLoaded sets the ad and its load time together, so both are needed before an age can
    // be worked out.
    if (!ad || !loadTime) {
        return false;
    }
    // The 3600-second ratio turns the span into fractional hours: 90 minutes becomes 1.5. An ad
    // aged 3 h 59 min gives about 3.98 and is still available; at exactly 4.0 it is not.
    const std::chrono::duration<double, std::ratio<3600>> elapsed = UtcNow() - *loadTime;
    return elapsed.count() < kAppOpenExpiryHours;
}

// Shows only what is already loaded and fresh, and never starts a load. The consent test comes
// last, so its log line appears only when an ad would otherwise have been shown.
void AdsManager::ShowAdIfAvailable() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("show appopen Admob At Adsmanager");
    if (!Is_AppOpen_AdAvailable() || isShowingAd_Appopen || ConsentDialogShown()) {
        return;
    }
    // The app-open ad gets its handlers here, right before Show, whereas banners, interstitials
    // and rewarded ads get theirs in the loader before LoadAd. Without an AdmobEvent the ad is
    // still shown.
    if (AdmobEvent* events = EventsFor("ShowAdIfAvailable")) {
        events->RegisterAdmob_AppOpenAdEvent();
    }
    ad->Show();
}

// Replaces the clock used both to stamp a loaded app-open ad and to age it; an empty function
// brings back the system clock. A swap between the two measures the age across different clocks.
void AdsManager::SetUtcClock(std::function<std::chrono::system_clock::time_point()> now) {
    utcNow_ = std::move(now);
}

std::chrono::system_clock::time_point AdsManager::UtcNow() const {
    return utcNow_ ? utcNow_() : std::chrono::system_clock::now();
}

// ---------------------------------------------------------------- banners

void AdsManager::ShowBanner() {
    DebugLog("ShowBanner At Adsmanager");
    // Cleared even if no banner exists yet, so that RequestBanner_Admob shows the view as soon as
    // it creates one.
    bannersHidden_ = false;
    // AdMob takes precedence: with both banner switches on, only the AdMob banner is shown here.
    // The network's own switch is tested inside the method called.
    if (EnableAdmob_Banner) {
        ShowAdmob_Banner();
    } else if (EnableOrvan_Banner) {
        Show_OrvanBanner(true);
    }
}

void AdsManager::ShowAdmob_Banner() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("ShowAdmob_Banner At Adsmanager");
    if (admob_BannerView) {
        admob_BannerView->Show();
    }
}

void AdsManager::HideAdmob_Banner() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("HideAdmob_Banner At Adsmanager");
    if (admob_BannerView) {
        admob_BannerView->Hide();
    }
}

// Handles both directions for Orvan: false hides the banner, true shows it if it is loaded.
// Showing an unloaded banner does nothing and starts no load; Load_Orvan_Banner does that.
void AdsManager::Show_OrvanBanner(bool isShow) {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("Show_OrvanBanner At Adsmanager");
    auto* orvan = Orvan();
    if (!orvan) {
        return;
    }
    if (!isShow) {
        orvan->Banner().Hide(false);
        return;
    }
    platform::orvan::BannerOptions options;
    // Without a listener the options stay empty and the banner is shown with no callbacks.
    if (OrvanAdsEventListener* listener = orvanAdEventListener.Get()) {
        options.clickCallback =
            platform::Callback<>(*listener, [listener] { listener->OnBannerClicked(); });
        options.hideCallback =
            platform::Callback<>(*listener, [listener] { listener->OnBannerHidden(); });
        options.showCallback =
            platform::Callback<>(*listener, [listener] { listener->OnBannerShown(); });
    }
    if (orvan->Banner().IsLoaded()) {
        orvan->Banner().Show(Orvan_Android_Banner_PlacementId, std::move(options));
    }
}

// Hides both networks' banners but leaves the medium rectangle alone, which has its own show and
// hide.
void AdsManager::HideBanner() {
    DebugLog("HideBanner At Adsmanager");
    HideAdmob_Banner();
    Show_OrvanBanner(false);
    // Hiding does not destroy the AdMob view, so false here does not mean that the view is gone.
    AdmobBannerLoaded = false;
    OrvanBannerLoaded = false;
    // Outlasts this call: if the banner is hidden during the one-second start-up delay,
    // RequestBanner_Admob still creates and loads the view but skips Show until ShowBanner clears
    // the flag.
    bannersHidden_ = true;
}

// Needs both the network switch and its own. bannersHidden_ plays no part here, so HideBanner and
// ShowBanner do not affect this view.
void AdsManager::ShowAdmob_MediumRectBanner() {
    if (!Enable_AdmobAdNetwork || !EnableAdmob_MediumRectBanner) {
        return;
    }
    DebugLog("ShowAdmob Medium RectBanner At Adsmanager");
    if (admob_MediumRectBannerView) {
        admob_MediumRectBannerView->Show();
    }
}

void AdsManager::HideAdmob_MediumRectBanner() {
    if (!Enable_AdmobAdNetwork || !EnableAdmob_MediumRectBanner) {
        return;
    }
    DebugLog("HideAdmob MediumRectBanner At Adsmanager");
    if (admob_MediumRectBannerView) {
        admob_MediumRectBannerView->Hide();
    }
}

// ---------------------------------------------------------------- start-up

void AdsManager::InitializeGoogleMobileAds() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("InitializeGoogleMobileAds At Adsmanager");
    if (auto* admob = Admob()) {
        // Nothing waits for the start-up: loads may be made at once. The first app-open ad
        // is asked for once the SDK is up; later ones come from its dismiss and failure
        // handlers, so a second start-up (after a consent answer) asks for none.
        admob->Initialize(platform::Callback<platform::admob::InitializationStatus>(
            *this, [this](const platform::admob::InitializationStatus&) {
                // appOpenLoading_ covers the time between request and result, when the ad slot is
                // still empty. After a failed load both tests pass, so a later start-up does ask
                // again.
                if (!ad && !appOpenLoading_) {
                    LoadAd_AppOpen();
                }
            }));
    }
}

void AdsManager::InitOrvanAd() {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("InitOrvanAd At AdsManager");
    if (auto* orvan = Orvan()) {
        // TestAdsEnable reaches Orvan as an argument, while for AdMob it swaps the unit ID in
        // UnitFor.
        orvan->Initialize(
            OrvanAd_AndroidId, TestAdsEnable, true,
            ListenerOf<platform::orvan::InitializationListener>(orvanAdEventListener));
    }
}

// ---------------------------------------------------------------- AdMob loaders

void AdsManager::Initialize_AllBanner_Ads() {
    // Runs by name from InitAllAds after the delay. Where ShowBanner picks one network, this loads
    // the banner of each one whose switch is on.
    DebugLog("InitializeBanner At Adsmanager");
    if (EnableAdmob_Banner) {
        RequestBanner_Admob();
    }
    if (EnableOrvan_Banner) {
        Load_Orvan_Banner();
    }
    if (EnableAdmob_MediumRectBanner) {
        Request_MediumRectBanner_Admob();
    }
}

// Replaces the AdMob banner in a fixed order: destroy the old view, create the new one, attach
// handlers, load, then show unless banners are hidden.
void AdsManager::RequestBanner_Admob() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("RequestBanner Admob At Adsmanager");
    auto* admob = Admob();
    if (!admob) {
        return;
    }
    const std::string unit = UnitFor(AdmobBanner_Android_Id, kTestBannerUnit);
    if (admob_BannerView) {
        // The slot is about to be overwritten, and after that nothing here could hide or destroy
        // the old view.
        admob_BannerView->Destroy();
    }
    admob_BannerView = admob->CreateBannerView(unit, AdSize::Banner(), Admob_BannerPosition);
    const AdRequest request = BuildAdRequest();
    // The handlers attach to the view the manager holds now, so the slot must already have the new
    // one; attaching before LoadAd means the load's result cannot arrive unheard.
    if (AdmobEvent* events = EventsFor("RequestBanner_Admob")) {
        events->RegisterAdmobBannerEvent();
    }
    admob_BannerView->LoadAd(request);
    if (!bannersHidden_) {
        admob_BannerView->Show();
    }
}

void AdsManager::Request_MediumRectBanner_Admob() {
    if (!Enable_AdmobAdNetwork || !EnableAdmob_MediumRectBanner) {
        return;
    }
    DebugLog("Request MediumRectBanner Admob At Adsmanager");
    auto* admob = Admob();
    if (!admob) {
        return;
    }
    const std::string unit = UnitFor(Admob_MediumRectBanner_Android_Id, kTestBannerUnit);
    if (admob_MediumRectBannerView) {
        admob_MediumRectBannerView->Destroy();
    }
    admob_MediumRectBannerView =
        admob->CreateBannerView(unit, kMediumRectSize, Admob_MediumRectBannerPosition);
    const AdRequest request = BuildAdRequest();
    if (AdmobEvent* events = EventsFor("Request_MediumRectBanner_Admob")) {
        events->RegisterAdmob_MediumRect_BannerEvent();
    }
    admob_MediumRectBannerView->LoadAd(request);
    // Starts out hidden, whatever bannersHidden_ says; ShowAdmob_MediumRectBanner brings it up.
    admob_MediumRectBannerView->Hide();
}

void AdsManager::RequestInterstitial_Admob() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("Request Interstitial At Adsmanager");
    auto* admob = Admob();
    if (!admob) {
        return;
    }
    // The previous interstitial is dropped here, even while on screen: the SDK keeps it alive
    // until its last event.
    admob_Interstitial =
        admob->CreateInterstitialAd(UnitFor(admob_Interstitial_AndroidId, kTestInterstitialUnit));
    const AdRequest request = BuildAdRequest();
    if (AdmobEvent* events = EventsFor("RequestInterstitial_Admob")) {
        events->RegisterAdmob_InterstitialEvent();
    }
    admob_Interstitial->LoadAd(request);
}

// Does not look at RewardedVideoActive; that switch governs only the up-front load in InitAllAds,
// so a direct call loads an ad even when it is off.
void AdsManager::Request_Admob_RewardAdVideo() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("Request_Admob_RewardAdVideo At Adsmanager");
    auto* admob = Admob();
    if (!admob) {
        return;
    }
    admob_RewardAd = admob->CreateRewardedAd(UnitFor(admob_Rewarded_AndroidId, kTestRewardedUnit));
    const AdRequest request = BuildAdRequest();
    if (AdmobEvent* events = EventsFor("Request_Admob_RewardAdVideo")) {
        events->RegisterAdmob_RewardAdEvent();
    }
    admob_RewardAd->LoadAd(request);
}

// Differs from the other AdMob loaders: the ad object arrives through the callback, so the slot
// keeps its earlier ad until a new one has loaded.
void AdsManager::LoadAd_AppOpen() {
    if (!Enable_AdmobAdNetwork) {
        return;
    }
    DebugLog("load appopen ad Admob At Adsmanager");
    auto* admob = Admob();
    if (!admob) {
        return;
    }
    // Set after the early returns, so it cannot stay on without a request, and before the call, so
    // that the callback is what clears it.
    appOpenLoading_ = true;
    admob->LoadAppOpenAd(UnitFor(Admob_AppOpen_Android_Id, kTestAppOpenUnit),
                         platform::admob::ScreenOrientation::LandscapeLeft, BuildAdRequest(),
                         platform::admob::MobileAds::AppOpenLoadCallback(
                             *this, [this](std::shared_ptr<platform::admob::AppOpenAd> loaded,
                                           const platform::admob::AdError* error) {
                                 OnAppOpenLoaded(std::move(loaded), error);
                             }));
}

void AdsManager::OnAppOpenLoaded(std::shared_ptr<platform::admob::AppOpenAd> loaded,
                                 const platform::admob::AdError* error) {
    // Cleared first so that success and failure both allow another request.
    appOpenLoading_ = false;
    if (error || !loaded) {
        // An earlier ad and its load time stay; nothing retries.
        DebugLog(fmt::format("Failed to load the app open ad. (reason: {})",
                             error ? error->message : std::string()));
        return;
    }
    ad = std::move(loaded);
    // The four hours count from the arrival of the ad, not from the request for it.
    loadTime = UtcNow();
}

// ---------------------------------------------------------------- Orvan loaders

void AdsManager::LoadOrvanAd() {
    // No ad object comes back: the load is known by its placement ID, ShowOrvanAd later uses the
    // same ID, and the result goes to the listener.
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("Show Orvan Ad At Adsmanager");
    if (auto* orvan = Orvan()) {
        orvan->Load(Orvan_Android_Video_PlacementId,
                    ListenerOf<platform::orvan::LoadListener>(orvanAdEventListener));
    }
}

void AdsManager::LoadOrvan_RewardAd() {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("ShowOrvan_RewardAd At Adsmanager");
    if (auto* orvan = Orvan()) {
        orvan->Load(Orvan_Android_RewardVideo_PlacementId,
                    ListenerOf<platform::orvan::LoadListener>(orvanAdEventListener));
    }
}

// Sets the position, then loads. Nothing here shows the banner; Show_OrvanBanner does, once it
// reports itself loaded.
void AdsManager::Load_Orvan_Banner() {
    if (!Enable_OrvanAdNetwork) {
        return;
    }
    DebugLog("Show_Orvan_BannerWhenReady At Adsmanager");
    auto* orvan = Orvan();
    if (!orvan) {
        return;
    }
    orvan->Banner().SetPosition(orvan_BannerPosition);
    platform::orvan::BannerLoadOptions options;
    if (OrvanAdsEventListener* listener = orvanAdEventListener.Get()) {
        options.loadCallback =
            platform::Callback<>(*listener, [listener] { listener->OnBannerLoaded(); });
        options.errorCallback = platform::Callback<std::string>(
            *listener,
            [listener](const std::string& message) { listener->OnBannerError(message); });
    }
    orvan->Banner().Load(Orvan_Android_Banner_PlacementId, std::move(options));
}

// ---------------------------------------------------------------- buttons

void AdsManager::RateUs() {
    OpenUrl(rateUsLink_Android);
}
void AdsManager::MoreApps() {
    OpenUrl(moreAppsLink_Android);
}
void AdsManager::PrivacyPolicy() {
    OpenUrl(PrivacyPloicyURL_Android);
}

void AdsManager::OpenUrl(const std::string& url) const {
    if (auto* opener = World().Service<platform::UrlOpener>()) {
        opener->Open(url);
    } else {
        // Written straight to the log rather than through DebugLog, so the link appears even with
        // debugLogEnable off.
        engine::Log::InfoF("open URL (no browser here): {}", url);
    }
}

// The level number is passed on unchanged, so level 3 is sent as level_index 3. Without an
// analytics service the event is dropped.
void AdsManager::OrvanAnalytics_levelStart(int levelnum) {
    if (auto* analytics = World().Service<platform::OrvanAnalytics>()) {
        const platform::AnalyticsParameter data[] = {{"level_index", int64_t{levelnum}}};
        analytics->LevelStart("level_start", data);
    }
}

void AdsManager::OrvanAnalytics_levelComplete(int levelnum) {
    if (auto* analytics = World().Service<platform::OrvanAnalytics>()) {
        const platform::AnalyticsParameter data[] = {{"level_index", int64_t{levelnum}}};
        analytics->LevelComplete("level_complete", data);
    }
}

// Returns at once; the teardown runs 0.15 s later and takes whatever the slots hold by then,
// including an ad requested in between.
void AdsManager::DestroyAllAds() {
    StartRoutine(DestroyAllAdsAfterDelay());
}

// Empties the two AdMob banner slots and the interstitial slot, whatever the network switch says.
// Rewarded and app-open ads are left as they are.
engine::Routine AdsManager::DestroyAllAdsAfterDelay() {
    co_await engine::WaitRealtime{kDestroyAllDelay};
    // Each slot is emptied, so nothing shows or uses a destroyed object again.
    if (admob_BannerView) {
        DebugLog("destroy admob banner");
        admob_BannerView->Hide();
        admob_BannerView->Destroy();
        admob_BannerView.reset();
    }
    if (admob_MediumRectBannerView) {
        DebugLog("destroy admob medium rect banner");
        admob_MediumRectBannerView->Hide();
        admob_MediumRectBannerView->Destroy();
        admob_MediumRectBannerView.reset();
    }
    if (admob_Interstitial) {
        DebugLog("destroy admob interstitial");
        admob_Interstitial->Destroy();
        admob_Interstitial.reset();
    }
    // Orvan's banner belongs to its SDK and has no slot here, so it is only hidden. With the
    // network switched off the service is not even looked up.
    if (auto* orvan = Enable_OrvanAdNetwork ? Orvan() : nullptr;
        orvan && orvan->Banner().IsLoaded()) {
        orvan->Banner().Hide(false);
    }
}

// ---------------------------------------------------------------- helpers

void AdsManager::DebugLog(std::string_view line) const {
    // Gates only the lines sent through here; errors and the lines in Instance go straight to the
    // log. Callers build their text before the call, even when logging is off.
    if (debugLogEnable) {
        engine::Log::Info(line);
    }
}

// Looked up on each call rather than cached, and null when the world has no such service, which is
// why callers test the result.
platform::admob::MobileAds* AdsManager::Admob() const {
    return World().Service<platform::admob::MobileAds>();
}

platform::orvan::OrvanAds* AdsManager::Orvan() const {
    return World().Service<platform::orvan::OrvanAds>();
}

int AdsManager::ConsentAnswer() const {
    // No store (a tool or a test without one) counts as "not answered".
    const auto* store = World().Service<engine::SettingsStore>();
    return store ? store->GetInt(kConsentKey) : -1;
}

AdRequest AdsManager::BuildAdRequest() const {
    AdRequest request;
    // npa "1" asks AdMob for non-personalised ads, and only an explicit yes lifts it: answers of
    // -1 and 0 both give "1", and 1 gives "0". The value is fixed when the request is built, so a
    // later answer affects later requests only.
    request.AddExtra("npa", ConsentAnswer() == 1 ? "0" : "1");
    return request;
}

std::string AdsManager::UnitFor(const std::string& configured, std::string_view testUnit) const {
    // In test mode the configured ID is ignored, even when one is set.
    return TestAdsEnable ? std::string(testUnit) : configured;
}

// A missing component is logged, not fatal: callers skip the registration and carry on. The
// loader's name is used only in that log line.
AdmobEvent* AdsManager::EventsFor(std::string_view loader) const {
    AdmobEvent* events = AdmobEvent::Instance();
    if (!events) {
        engine::Log::ErrorF("{}: no AdmobEvent component; the ad loads without event handlers",
                            loader);
    }
    return events;
}

}  // namespace game
