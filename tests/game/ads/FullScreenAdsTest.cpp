// The full-screen ads as the level flow reaches them: interstitial routing and its fallback,
// rewarded availability and its requests, AdMob before Orvan, and the app-open ad's expiry on
// a clock the test moves.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "tests/game/ads/AdsTestWorld.h"
#include "tests/game/ads/SdkCallCount.h"

namespace game {
namespace {

using test::CountCalls;
using namespace std::chrono_literals;

// Drives a manager's interstitial, rewarded and app-open ads against simulated networks whose fill
// decides whether a load succeeds. The usual path is to request ads, step half a second so the
// loads are answered, note the call counts, make the call under test and compare how far the
// counts have grown. Tests with a case table build a new world for each case, so no ad or count
// carries over. Fields supplies the shared scene switches: test ads and logging on, and each
// network on or off.
std::string Fields(bool admob, bool orvan) {
    return std::string(
               R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g", "debugLogEnable": true)") +
           ", \"Enable_AdmobAdNetwork\": " + (admob ? "true" : "false") +
           ", \"Enable_OrvanAdNetwork\": " + (orvan ? "true" : "false");
}

// The priority decides where the call starts, and only the AdMob-first path goes on to Orvan. In
// the second case nothing is loaded, so AdMob gets one request and no show, and Orvan's video is
// shown instead. With AdMob switched off the same priority stops at once, even though Orvan holds
// a video.
TEST(FullScreenAds, InterstitialRoutingAndFallback) {
    struct Case {
        const char* name;
        AdNetworkPriorities priority;
        bool admob, orvan, admobLoaded;
        int admobShows, admobRequests, orvanShows;
    };
    const Case cases[] = {
        {"loaded AdMob: shown, next requested", AdNetworkPriorities::Admob, true, true, true, 1, 1,
         0},
        {"nothing loaded: request, then Orvan", AdNetworkPriorities::Admob, true, true, false, 0, 1,
         1},
        {"AdMob off: no fallback", AdNetworkPriorities::Admob, false, true, false, 0, 0, 0},
        {"Orvan first never falls back", AdNetworkPriorities::Orvan, true, true, true, 0, 0, 1},
        {"Orvan first, Orvan off", AdNetworkPriorities::Orvan, true, false, true, 0, 0, 0},
        {"fallback to a disabled Orvan", AdNetworkPriorities::Admob, true, false, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AdsTestWorld w;
        platform::AdSimSettings sim;
        sim.admob.interstitial.fill = c.admobLoaded ? 1.0f : 0.0f;
        w.InstallNetworks(sim);
        AdsManager& ads = w.LoadManagerScene(Fields(c.admob, c.orvan));
        ads.InitOrvanAd();
        ads.RequestInterstitial_Admob();
        ads.LoadOrvanAd();
        w.RunSeconds(0.5);
        // The ad held before the call, kept to tell it from the object that a new request creates.
        const auto shown = ads.admob_Interstitial;
        auto& admob = w.Networks().Admob();
        auto& orvan = w.Networks().Orvan();
        // Set-up has already requested an interstitial, so requests are counted from here on.
        const int requests = CountCalls(admob.Calls(), "LoadInterstitial");
        const int orvanShows = CountCalls(orvan.Calls(), "Show", "video");

        ads.Show_Priority_InterStitialAd(c.priority);
        // One frame is stepped before counting, so that a show carried out on the next frame is
        // included.
        w.RunFrames(1);
        EXPECT_EQ(CountCalls(admob.Calls(), "ShowInterstitial"), c.admobShows);
        EXPECT_EQ(CountCalls(admob.Calls(), "LoadInterstitial") - requests, c.admobRequests);
        EXPECT_EQ(CountCalls(orvan.Calls(), "Show", "video") - orvanShows, c.orvanShows);
        // Both a shown ad and a missing one lead to a request, and either way the manager must
        // hold a different object afterwards.
        if (c.admobRequests > 0) {
            EXPECT_NE(ads.admob_Interstitial, shown) << "each request is a new object";
        }
    }
}

// The availability check has a side effect: asked while no ad is held, it answers false and sends
// one request to each enabled network, so that a later check can answer true.
TEST(FullScreenAds, RewardedAvailabilityRequestsOnEveryEnabledNetworkAndShowsNothing) {
    struct Case {
        const char* name;
        bool admob, orvan;
        float admobFill, orvanFill;
        bool availableLater;
    };
    const Case cases[] = {
        {"both networks", true, true, 1.0f, 1.0f, true},
        {"AdMob off: Orvan alone answers", false, true, 1.0f, 1.0f, true},
        {"Orvan off: AdMob alone answers", true, false, 1.0f, 1.0f, true},
        {"neither fills", true, true, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AdsTestWorld w;
        platform::AdSimSettings sim;
        sim.admob.rewarded.fill = c.admobFill;
        sim.orvan.placementDefault.fill = c.orvanFill;
        w.InstallNetworks(sim);
        AdsManager& ads = w.LoadManagerScene(Fields(c.admob, c.orvan));
        ads.InitOrvanAd();
        // Start-up calls get time to finish, which keeps them inside the baselines below.
        w.RunSeconds(0.5);
        auto& admob = w.Networks().Admob();
        auto& orvan = w.Networks().Orvan();
        const int admobLoads = CountCalls(admob.Calls(), "LoadRewarded");
        const int orvanLoads = CountCalls(orvan.Calls(), "Load", "rewardedVideo");

        EXPECT_FALSE(ads.CheckRewardedVideoIsAvailable()) << "nothing requested yet";
        EXPECT_EQ(CountCalls(admob.Calls(), "LoadRewarded") - admobLoads, c.admob ? 1 : 0);
        EXPECT_EQ(CountCalls(orvan.Calls(), "Load", "rewardedVideo") - orvanLoads, c.orvan ? 1 : 0);
        w.RunSeconds(0.5);
        // The requests made by the first check have been answered by now. With AdMob off, Orvan's
        // ad alone makes this true; with both fills at 0 it stays false.
        EXPECT_EQ(ads.CheckRewardedVideoIsAvailable(), c.availableLater);
        EXPECT_EQ(CountCalls(admob.Calls(), "ShowRewarded"), 0);
        // No target is given, so a show of any Orvan placement would be counted.
        EXPECT_EQ(CountCalls(orvan.Calls(), "Show"), 0);
    }
}

// ShowRewardedVideo uses only what is already held. In the third case both fills are 0 and neither
// network is asked for a new ad, so a caller has to request ads beforehand, for instance through
// the availability check.
TEST(FullScreenAds, RewardedVideoAdmobFirstThenOrvanThenNothing) {
    struct Case {
        const char* name;
        float admobFill, orvanFill;
        int admobShows, orvanShows;
    };
    const Case cases[] = {
        {"both hold one: AdMob's", 1.0f, 1.0f, 1, 0},
        {"only Orvan holds one", 0.0f, 1.0f, 0, 1},
        {"none: nothing, not even a request", 0.0f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AdsTestWorld w;
        platform::AdSimSettings sim;
        sim.admob.rewarded.fill = c.admobFill;
        sim.orvan.placementDefault.fill = c.orvanFill;
        w.InstallNetworks(sim);
        AdsManager& ads = w.LoadManagerScene(Fields(true, true));
        ads.InitOrvanAd();
        // Both networks are asked up front, so the fills alone decide which of them holds an ad
        // when the show is called.
        ads.Request_Admob_RewardAdVideo();
        ads.LoadOrvan_RewardAd();
        w.RunSeconds(0.5);
        auto& admob = w.Networks().Admob();
        auto& orvan = w.Networks().Orvan();
        const int admobLoads = CountCalls(admob.Calls(), "LoadRewarded");
        const int orvanLoads = CountCalls(orvan.Calls(), "Load");

        // Capturing starts after set-up, so that only messages from the show call are counted.
        engine::LogCapture log;
        ads.ShowRewardedVideo();
        w.RunFrames(1);
        EXPECT_EQ(CountCalls(admob.Calls(), "ShowRewarded"), c.admobShows);
        EXPECT_EQ(CountCalls(orvan.Calls(), "Show", "rewardedVideo"), c.orvanShows);
        EXPECT_EQ(CountCalls(admob.Calls(), "LoadRewarded"), admobLoads);
        EXPECT_EQ(CountCalls(orvan.Calls(), "Load"), orvanLoads);
        // The message marks that Orvan was consulted. It is expected once in the last case too,
        // where Orvan is asked but has no ad either.
        EXPECT_EQ(log.Count("Check_Orvan_RewardAd At Adsmanager"), c.admobShows ? 0 : 1)
            << "Orvan is asked only when AdMob has none";
    }
}

// A rewarded ad serves one show. The second call finds it spent and only requests another, so that
// call puts nothing on screen and the show count stays at 1.
TEST(FullScreenAds, ShowAdmobRewardAdRequestsWhenTheOldOneIsSpent) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(Fields(true, true));
    ads.Request_Admob_RewardAdVideo();
    w.RunSeconds(0.5);
    auto& admob = w.Networks().Admob();
    ads.ShowAdmob_RewardAd();
    w.RunSeconds(4.0);  // closes by itself headless
    // Taken after the ad has closed, so that a request made on closing would not be credited to
    // the second show.
    const int loads = CountCalls(admob.Calls(), "LoadRewarded");
    EXPECT_EQ(CountCalls(admob.Calls(), "ShowRewarded"), 1);
    ads.ShowAdmob_RewardAd();
    EXPECT_EQ(CountCalls(admob.Calls(), "LoadRewarded"), loads + 1);
    EXPECT_EQ(CountCalls(admob.Calls(), "ShowRewarded"), 1);
}

// A UTC clock the test sets.
struct MovableClock {
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::hours(480000));
};

// Exactly four hours already counts as expired: at 239 minutes the ad is available, at 240 it is
// not. In the last case the ad is fresh and reported as available, yet it is not shown because
// another is marked as being on screen.
TEST(FullScreenAds, AppOpenAdExpiresStrictlyAtFourHours) {
    struct Case {
        std::chrono::minutes age;
        bool showing;
        int shows;
    };
    const Case cases[] = {
        {239min, false, 1}, {240min, false, 0}, {300min, false, 0}, {0min, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.count());
        test::AdsTestWorld w;
        MovableClock clock;
        AdsManager& ads = w.LoadManagerScene(Fields(true, true));
        // The clock is captured by reference, so moving it later also moves the manager's time. It
        // has to be set before the load, because loadTime is taken from it.
        ads.SetUtcClock([&clock] { return clock.now; });
        ads.LoadAd_AppOpen();
        w.RunSeconds(0.5);
        ASSERT_NE(ads.ad, nullptr);
        ASSERT_EQ(ads.loadTime, clock.now);
        // Set by hand to stand for an ad on screen, without a real show adding to the ShowAppOpen
        // count.
        ads.isShowingAd_Appopen = c.showing;
        clock.now += c.age;

        const auto held = ads.ad;
        EXPECT_EQ(ads.Is_AppOpen_AdAvailable(), c.age < 240min);
        ads.ShowAdIfAvailable();
        w.RunFrames(1);
        EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "ShowAppOpen"), c.shows);
        if (c.shows == 0) {
            EXPECT_EQ(ads.ad, held) << "an unshown ad is neither dropped nor replaced";
        }
    }
}

// debugLogEnable is off here, yet both state messages are expected, so they do not depend on that
// switch. Going to the background only logs; the return to the foreground is what shows the ad.
TEST(FullScreenAds, ForegroundNoticesShowAFreshAppOpenAdAndAlwaysLog) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "debugLogEnable": false)");
    ads.LoadAd_AppOpen();
    w.RunSeconds(0.5);
    ASSERT_NE(ads.ad, nullptr);

    engine::LogCapture log;
    w.World().NotifyApplicationPause(true);
    EXPECT_EQ(log.Count("App State is Background"), 1);
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "ShowAppOpen"), 0);
    w.World().NotifyApplicationPause(false);
    EXPECT_EQ(log.Count("App State is Foreground"), 1);
    w.RunFrames(1);
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "ShowAppOpen"), 1);
    // Nothing closes the ad in the single frame stepped, so this flag is still set when the next
    // round of notices comes.
    EXPECT_TRUE(ads.isShowingAd_Appopen);

    w.World().NotifyApplicationPause(true);
    w.World().NotifyApplicationPause(false);
    w.RunFrames(1);
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "ShowAppOpen"), 1) << "one is up already";
}

}  // namespace
}  // namespace game
