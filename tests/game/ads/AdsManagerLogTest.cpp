// The ad manager's log, line for line: each start-up and loader operation with the lines its
// network handlers add once the results are in, with debugLogEnable on and off. With the
// switch off only the accessor's lines remain.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Lines = std::vector<std::string>;

// Instance writes this line when a manager already exists. debugLogEnable does not gate it, so it
// is the one text expected under both switch settings.
const std::string kAccess = "instance created********";
// Bare JSON members without braces, because LoadManagerScene splices them into the manager's
// component. The last one has no trailing comma, so whatever is appended must bring its own.
const char* const kUnits = R"(
    "AdmobBanner_Android_Id": "unit-banner", "Admob_MediumRectBanner_Android_Id": "unit-rect",
    "admob_Interstitial_AndroidId": "unit-inter", "admob_Rewarded_AndroidId": "unit-reward",
    "Admob_AppOpen_Android_Id": "unit-open", "OrvanAd_AndroidId": "game-7")";

// One operation and its exact log. Only the switch-on lines are written out; the switch-off
// expectation is derived from them, so a row cannot disagree with itself.
struct Case {
    const char* name;
    std::function<void(AdsManager&, test::AdsTestWorld&)> setUp;  // before the capture
    std::function<void(AdsManager&)> act;
    Lines linesWithSwitchOn;
    // Last and defaulted, so a row leaves it out unless it needs the networks to behave
    // differently.
    platform::AdSimSettings sim = {};
};

// Only the accessor writes while the switch is off.
Lines AccessorLines(const Lines& lines) {
    // Keeps order and duplicates: the InitOrvanAd row reduces to one accessor line,
    // Initialize_AllBanner_Ads to three, and InitializeGoogleMobileAds to none.
    Lines kept;
    for (const std::string& line : lines) {
        if (line == kAccess) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Initialization finishes asynchronously. The 12 frames let its completion line fall before the
// capture starts; otherwise it would turn up among the lines of the operation under test.
void StartOrvan(AdsManager& ads, test::AdsTestWorld& w) {
    ads.InitOrvanAd();
    w.RunSeconds(0.2);
}

platform::AdSimSettings AppOpenNeverFills() {
    platform::AdSimSettings sim;
    // A fill of zero means that no app-open request gets an ad, which produces the "No fill."
    // reason in the row that uses these settings.
    sim.admob.appOpen.fill = 0.0f;
    return sim;
}

TEST(AdsManagerLog, EveryOperationWritesItsLinesOnlyWhileTheSwitchIsOn) {
    // A do-nothing function rather than an empty std::function, since setUp is called for every
    // row and calling an empty one throws.
    const auto none = [](AdsManager&, test::AdsTestWorld&) {};
    const Case cases[] = {
        {"InitializeGoogleMobileAds",
         none,
         [](AdsManager& a) { a.InitializeGoogleMobileAds(); },
         {"InitializeGoogleMobileAds At Adsmanager", "load appopen ad Admob At Adsmanager"}},
        {"InitOrvanAd",
         none,
         [](AdsManager& a) { a.InitOrvanAd(); },
         {"InitOrvanAd At AdsManager", kAccess, " orvan initialization complete"}},
        {"RequestBanner_Admob",
         none,
         [](AdsManager& a) { a.RequestBanner_Admob(); },
         {"RequestBanner Admob At Adsmanager", kAccess, "HandleAdLoaded event received"}},
        {"Request_MediumRectBanner_Admob",
         none,
         [](AdsManager& a) { a.Request_MediumRectBanner_Admob(); },
         {"Request MediumRectBanner Admob At Adsmanager", kAccess,
          "HandleAdLoaded event received"}},
        {"RequestInterstitial_Admob",
         none,
         [](AdsManager& a) { a.RequestInterstitial_Admob(); },
         {"Request Interstitial At Adsmanager", kAccess, "HandleAdLoaded event received"}},
        {"Request_Admob_RewardAdVideo",
         none,
         [](AdsManager& a) { a.Request_Admob_RewardAdVideo(); },
         {"Request_Admob_RewardAdVideo At Adsmanager", kAccess,
          "HandleRewardedAdLoaded event received"}},
        {"LoadOrvanAd",
         StartOrvan,
         [](AdsManager& a) { a.LoadOrvanAd(); },
         {"Show Orvan Ad At Adsmanager", kAccess, "video orvan interstitial loaded"}},
        {"LoadOrvan_RewardAd",
         StartOrvan,
         [](AdsManager& a) { a.LoadOrvan_RewardAd(); },
         {"ShowOrvan_RewardAd At Adsmanager", kAccess, "rewardedVideo orvan interstitial loaded"}},
        {"Load_Orvan_Banner",
         StartOrvan,
         [](AdsManager& a) { a.Load_Orvan_Banner(); },
         {"Show_Orvan_BannerWhenReady At Adsmanager", kAccess, "Banner loaded"}},
        // Results come back in the order they were asked for, across both networks.
        {"Initialize_AllBanner_Ads",
         StartOrvan,
         [](AdsManager& a) { a.Initialize_AllBanner_Ads(); },
         {"InitializeBanner At Adsmanager", "RequestBanner Admob At Adsmanager",
          "Show_Orvan_BannerWhenReady At Adsmanager",
          "Request MediumRectBanner Admob At Adsmanager", kAccess, "HandleAdLoaded event received",
          kAccess, "Banner loaded", kAccess, "HandleAdLoaded event received"}},
        {"LoadAd_AppOpen",
         none,
         [](AdsManager& a) { a.LoadAd_AppOpen(); },
         {"load appopen ad Admob At Adsmanager"}},
        {"LoadAd_AppOpen without a fill",
         none,
         [](AdsManager& a) { a.LoadAd_AppOpen(); },
         {"load appopen ad Admob At Adsmanager",
          "Failed to load the app open ad. (reason: No fill.)"},
         AppOpenNeverFills()},
        {"DestroyAllAds",
         [](AdsManager& a, test::AdsTestWorld& w) {
             // Initialize_AllBanner_Ads also asks Orvan for a banner, so that network is started
             // first, as in the row for the banners themselves.
             StartOrvan(a, w);
             a.Initialize_AllBanner_Ads();
             // Requested separately because Initialize_AllBanner_Ads covers banners only, and the
             // row expects a destroy line for the interstitial too.
             a.RequestInterstitial_Admob();
             // Thirty frames bring the load results in before the capture, leaving only the
             // destroy lines to be seen.
             w.RunSeconds(0.5);
         },
         [](AdsManager& a) { a.DestroyAllAds(); },
         {"destroy admob banner", "destroy admob medium rect banner",
          "destroy admob interstitial"}},
        {"Instance",
         none,
         [](AdsManager& a) {
             // The scene has already made the manager, so both calls find it and each writes one
             // accessor line. This row expects the same two lines with the switch on and off.
             AdsManager::Instance(a.World());
             AdsManager::Instance(a.World());
         },
         {kAccess, kAccess}},
    };
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", switch on" : ", switch off"));
            // A fresh world for each row and switch setting, so ads, flags or pending results from
            // one pass cannot add lines to the next.
            test::AdsTestWorld w;
            w.InstallNetworks(c.sim);
            // The fields end up as the unit ids followed by, for example, a comma and
            // "debugLogEnable": true.
            AdsManager& ads = w.LoadManagerScene(std::string(kUnits) + R"(, "debugLogEnable": )" +
                                                 (on ? "true" : "false"));
            c.setUp(ads, w);
            // Starts after setUp, so lines from loading the scene and from the preparation are not
            // compared.
            LogCapture log;
            c.act(ads);
            // Sixty frames, enough for asynchronous results and for the delayed destruction to
            // write their lines.
            w.RunSeconds(1.0);
            // Compares whole sequences, so a missing, extra or reordered line fails as well as a
            // changed one.
            EXPECT_EQ(log.Texts(LogLevel::Info),
                      on ? c.linesWithSwitchOn : AccessorLines(c.linesWithSwitchOn));
            // Holds for the row without a fill too: a network with no ad to give is reported at
            // Info level, not as an error.
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        }
    }
}

// The manager is loaded disabled, yet both lines are expected, so they come from creation and not
// from the start-up that enabling runs.
TEST(AdsManagerLog, TheCreationStepWritesItsTwoLines) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        test::AdsTestWorld w;
        // The capture must exist before the scene loads, because the lines are written during that
        // call.
        LogCapture log;
        w.LoadManagerScene(std::string(R"("debugLogEnable": )") + (on ? "true" : "false"));
        const Lines expected =
            on ? Lines{"Adsmanager Awaked", "instance created in awake"} : Lines{};
        EXPECT_EQ(log.Texts(LogLevel::Info), expected);
    }
}

TEST(AdsManagerLog, ALoaderWithoutAdmobEventLogsOneErrorAndStillLoads) {
    test::AdsTestWorld w;
    // Written by hand because LoadManagerScene always adds both handler components, and this case
    // needs a manager without AdmobEvent.
    w.WriteScene("Bare", R"({"objects": [{"name": "Adsmanager", "components": [
        {"type": "AdsManager", "enabled": false, "TestAdsEnable": true}]}]})");
    ASSERT_TRUE(w.World().Scenes().LoadSceneNow("Bare"));
    // Registered looks the manager up without creating one.
    AdsManager& ads = *AdsManager::Registered();
    LogCapture log;
    ads.RequestInterstitial_Admob();
    w.RunSeconds(0.5);
    // An assertion rather than an expectation, as the next check indexes the first error.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("RequestInterstitial_Admob: no AdmobEvent"),
              std::string::npos);
    // The missing component costs the request its handlers, not the ad: it is still requested and
    // loads.
    EXPECT_TRUE(ads.admob_Interstitial->IsLoaded());
}

}  // namespace
}  // namespace game
