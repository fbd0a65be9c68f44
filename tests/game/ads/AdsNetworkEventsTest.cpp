// The handlers driven by the simulated networks themselves: an Orvan rewarded video watched
// or skipped, an app-open ad that fails to present or is dismissed (and dropped inside its
// own handler), DestroyAllAds, and a network that never fills: the game goes on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "tests/game/ads/AdsTestWorld.h"
#include "tests/game/ads/SdkCallCount.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using test::CountCalls;

// A completed video uses up the available flag and reloads its own placement; a skipped one leaves
// the flag set and loads "video" instead. Each case runs in its own world, with the outcome
// scripted in the simulator's settings.
TEST(AdsNetworkEvents, AnOrvanRewardedVideoWatchedOrSkipped) {
    struct Case {
        const char* completion;
        bool flagAfterShow;
        const char* reloaded;
    };
    for (const Case c :
         {Case{"completed", false, "rewardedVideo"}, Case{"skipped", true, "video"}}) {
        SCOPED_TRACE(c.completion);
        test::AdsTestWorld w;
        platform::AdSimSettings sim;
        sim.orvan.placements["rewardedVideo"].completion = c.completion;
        sim.orvan.placements["rewardedVideo"].showMs = 1000;
        w.InstallNetworks(sim);
        AdsManager& ads = w.LoadManagerScene(R"("OrvanAd_AndroidId": "game")");
        ads.InitOrvanAd();
        ads.LoadOrvan_RewardAd();
        w.RunSeconds(0.5);
        ASSERT_TRUE(ads.orvanRewardedAdAvailable);

        auto& orvan = w.Networks().Orvan();
        // Counted before the show because loads may already be recorded: LoadOrvan_RewardAd has
        // itself loaded "rewardedVideo" once. Only the difference belongs to the finish handler.
        const int before = CountCalls(orvan.Calls(), "Load", c.reloaded);
        // Shown directly on the network with the manager's listener, so the test exercises the
        // handler and not the manager's own show logic.
        orvan.Show("rewardedVideo", *ads.orvanAdEventListener.Get());
        // The video lasts 1000 ms, so 63 frames stop just after its end: the finish handler has
        // run, but the reload it asked for has not come back.
        w.RunSeconds(1.05);
        EXPECT_EQ(ads.orvanRewardedAdAvailable, c.flagAfterShow);
        EXPECT_EQ(CountCalls(orvan.Calls(), "Load", c.reloaded), before + 1);
        w.RunSeconds(0.5);
        // True in both cases by different routes: the skipped case never lost the flag, and the
        // completed case regains it when the reload arrives. The std::string makes this a
        // comparison of text, not of pointers.
        EXPECT_EQ(ads.orvanRewardedAdAvailable,
                  c.flagAfterShow || c.reloaded == std::string("rewardedVideo"))
            << "a watched video's reload makes it available again";
    }
}

TEST(AdsNetworkEvents, AnAppOpenAdThatFailsToPresentIsReplacedAtOnce) {
    test::AdsTestWorld w;
    platform::AdSimSettings sim;
    // Show attempts are counted from 1, so only the first one fails.
    sim.admob.appOpen.failShows = {1};
    w.InstallNetworks(sim);
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true)");
    ads.LoadAd_AppOpen();
    w.RunSeconds(0.5);
    ASSERT_NE(ads.ad, nullptr);
    ASSERT_TRUE(ads.loadTime.has_value());
    // Weak, so the test does not keep the ad alive and can tell whether the manager really let go
    // of it.
    std::weak_ptr<platform::admob::AppOpenAd> first = ads.ad;

    // The handlers must be attached after the load has filled the slot and before Show, or the
    // failure would go unheard.
    AdmobEvent::Instance()->RegisterAdmob_AppOpenAdEvent();
    ads.ad->Show();
    w.RunFrames(1);
    // The slot is empty at this point because the failed ad is dropped at once, while its
    // replacement is still loading.
    EXPECT_EQ(ads.ad, nullptr);
    EXPECT_FALSE(ads.isShowingAd_Appopen);
    EXPECT_TRUE(first.expired());
    // One load from the test and one from the failure handler.
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "LoadAppOpen",
                         "ca-app-pub-3940256099942544/3419835294"),
              2);
    w.RunSeconds(0.5);
    EXPECT_NE(ads.ad, nullptr) << "the new one has loaded";
}

// The dismiss handler clears the manager's slot while the ad is still calling it, so the last
// owning reference can go in the middle of the ad's own callback. The ad has to survive until that
// call returns and be released afterwards.
TEST(AdsNetworkEvents, AnAppOpenAdDroppedInItsOwnDismissHandler) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true)");
    ads.LoadAd_AppOpen();
    w.RunSeconds(0.5);
    ASSERT_NE(ads.ad, nullptr);
    std::weak_ptr<platform::admob::AppOpenAd> shown = ads.ad;
    AdmobEvent::Instance()->RegisterAdmob_AppOpenAdEvent();
    ads.ad->Show();
    w.RunFrames(1);
    EXPECT_TRUE(ads.isShowingAd_Appopen);
    // 210 frames cover both the closing and the arrival of the replacement.
    w.RunSeconds(3.5);  // closes by itself; the dismiss handler drops it and loads another
    EXPECT_FALSE(ads.isShowingAd_Appopen);
    EXPECT_TRUE(shown.expired());
    EXPECT_NE(ads.ad, nullptr);
    EXPECT_NE(ads.ad, shown.lock());
}

TEST(AdsNetworkEvents, AFailedAppOpenLoadKeepsTheEarlierAd) {
    test::AdsTestWorld w;
    platform::AdSimSettings sim;
    // Loads are counted from 1 as well: the first succeeds and fills the slot, the second fails.
    sim.admob.appOpen.failLoads = {2};
    w.InstallNetworks(sim);
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "debugLogEnable": true)");
    ads.LoadAd_AppOpen();
    w.RunSeconds(0.5);
    // The ad and its load time are kept as a pair to compare after the failure.
    const auto earlier = ads.ad;
    const auto loadedAt = ads.loadTime;
    ASSERT_NE(earlier, nullptr);
    LogCapture log;
    ads.LoadAd_AppOpen();
    w.RunSeconds(0.5);
    EXPECT_EQ(ads.ad, earlier);
    // The time belongs to the ad still held. If a failed load moved it, the old ad would pass for
    // a newly loaded one.
    EXPECT_EQ(ads.loadTime, loadedAt);
    // The reason is the scripted one, distinct from the "No fill." that a fill of zero gives. The
    // line is written only because debugLogEnable is set.
    EXPECT_TRUE(log.Contains("Failed to load the app open ad. (reason: Scripted failure)"));
}

// Closed by the back key a second into its three, the video gives no reward and the game
// asks for no other.
TEST(AdsNetworkEvents, ARewardedVideoClosedEarlyRequestsNothing) {
    test::AdsTestWorld w;
    // AdsTestWorld has no input system of its own, and the video needs one to receive the key.
    auto& input = w.World().AddSystem(std::make_unique<engine::InputSystem>(w.World()));
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true)");
    ads.Request_Admob_RewardAdVideo();
    w.RunSeconds(0.5);
    engine::Object owner;
    std::vector<std::string> events;
    // Both events go into one list, so the checks cover which came, how often and in what order.
    ads.admob_RewardAd->OnUserEarnedReward.Add(
        owner, [&](const platform::admob::Reward&) { events.push_back("reward"); });
    ads.admob_RewardAd->OnAdClosed.Add(owner, [&] { events.push_back("closed"); });
    ads.admob_RewardAd->Show();
    w.RunSeconds(1.0);
    // Asserted first, because an Escape pressed with no video on screen would prove nothing.
    ASSERT_TRUE(input.IsCaptured()) << "the video is up";
    input.Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    w.RunFrames(3);
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "closed early, before its end";
    // Runs well past the video's full length, so a reward still timed to its end would show up.
    w.RunSeconds(4.0);
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "and no reward after it";
    // The single load is the test's own request; closing early triggers no reload.
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "LoadRewarded",
                         "ca-app-pub-3940256099942544/5224354917"),
              1);
    // A shown ad is spent even when it was closed early.
    EXPECT_FALSE(ads.admob_RewardAd->IsLoaded());
}

TEST(AdsNetworkEvents, DestroyAllAdsEmptiesTheAdmobSlotsAndKeepsTheOrvanBannerLoaded) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g")");
    ads.InitOrvanAd();
    ads.Initialize_AllBanner_Ads();
    ads.RequestInterstitial_Admob();
    ads.Request_Admob_RewardAdVideo();
    w.RunSeconds(0.5);
    // Copies taken while the slots are full, so the ads can still be asked whether they were
    // destroyed once the manager's members are null.
    const auto banner = ads.admob_BannerView;
    const auto rect = ads.admob_MediumRectBannerView;
    const auto interstitial = ads.admob_Interstitial;
    auto& orvan = w.Networks().Orvan();
    // Put on screen first, so that DestroyAllAds has a visible Orvan banner to hide.
    orvan.Banner().Show("Banner", {});

    // Stopped only after the loads are in. A wait counted in scaled time would never end from here
    // on.
    w.World().Time().SetTimeScale(0.0f);  // the wait is in real time
    ads.DestroyAllAds();
    // Brackets the delay: after 8 frames nothing has gone, after 10 (0.167 s) everything has.
    w.RunFrames(8);  // 0.133 s
    EXPECT_NE(ads.admob_BannerView, nullptr);
    w.RunFrames(2);
    EXPECT_EQ(ads.admob_BannerView, nullptr);
    EXPECT_EQ(ads.admob_MediumRectBannerView, nullptr);
    EXPECT_EQ(ads.admob_Interstitial, nullptr);
    EXPECT_NE(ads.admob_RewardAd, nullptr) << "the rewarded ad is left alone";
    EXPECT_TRUE(banner->IsDestroyed());
    EXPECT_TRUE(rect->IsDestroyed());
    EXPECT_TRUE(interstitial->IsDestroyed());
    EXPECT_TRUE(orvan.Banner().IsLoaded());
    // The Orvan banner is hidden with destroy set to false, which is why it still counts as
    // loaded, unlike the AdMob views.
    EXPECT_EQ(orvan.Calls().back().operation, "HideBanner");
    EXPECT_EQ(orvan.Calls().back().Detail("destroy"), "false");
}

TEST(AdsNetworkEvents, ANetworkThatNeverFillsIsLoggedAndTheGameGoesOn) {
    test::AdsTestWorld w;
    platform::AdSimSettings sim;
    // Pointers into sim, so the loop changes the settings themselves; they are installed only
    // after all six are set.
    for (platform::AdProfile* p :
         {&sim.admob.banner, &sim.admob.interstitial, &sim.admob.rewarded, &sim.admob.appOpen,
          &sim.orvan.banner, &sim.orvan.placementDefault}) {
        p->fill = 0.0f;
    }
    w.InstallNetworks(sim);
    AdsManager& ads = w.LoadManagerScene(
        R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g", "debugLogEnable": true)");
    LogCapture log;
    ads.InitializeGoogleMobileAds();
    ads.InitOrvanAd();
    ads.Initialize_AllBanner_Ads();
    ads.RequestInterstitial_Admob();
    ads.LoadOrvanAd();
    ads.Request_Admob_RewardAdVideo();
    ads.LoadOrvan_RewardAd();
    ads.LoadAd_AppOpen();
    w.RunSeconds(2.0);
    EXPECT_EQ(log.Count("HandleFailedToReceiveAd event received with message: Code: 3"), 3)
        << "banner, medium rectangle, interstitial";
    EXPECT_EQ(log.Count("HandleRewardedAdFailedToLoad event received with message: Code: 3"), 1);
    // One failure each from LoadOrvanAd and LoadOrvan_RewardAd, which share this wording.
    EXPECT_EQ(log.Count("orvan interstitial failed to load with error : NO_FILL"), 2);
    EXPECT_EQ(log.Count("Banner Error: No fill for the banner"), 1);
    EXPECT_EQ(log.Count("Failed to load the app open ad. (reason: No fill.)"), 1);
    EXPECT_FALSE(ads.AdmobBannerLoaded);
    EXPECT_FALSE(ads.orvanRewardedAdAvailable);
    EXPECT_EQ(ads.ad, nullptr);
    // Running out of ads is an ordinary outcome, so every failure above stays below Error level.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    w.RunSeconds(1.0);  // and the frames go on
    // Two seconds and then one make 180 frames; the bound leaves a little room.
    EXPECT_GT(w.World().Time().FrameCount(), 170);
}

TEST(AdsNetworkEvents, BadSceneConfigurationIsNamedAndTheDefaultsAreUsed) {
    test::AdsTestWorld w;
    // Starts before the load, since the configuration error is reported while the scene is being
    // read.
    LogCapture log;
    // A string where a boolean is expected. Only that field falls back to its default; the rest of
    // the manager is still set up.
    AdsManager& ads =
        w.LoadManagerScene(R"("Enable_AdmobAdNetwork": "yes", "TestAdsEnable": true)");
    ASSERT_FALSE(log.Texts(LogLevel::Error).empty());
    const std::string error = log.Texts(LogLevel::Error).front();
    // The message has to lead to the mistake: it names the scene file, the object and the field.
    EXPECT_NE(error.find("Splash.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Adsmanager"), std::string::npos) << error;
    EXPECT_NE(error.find("Enable_AdmobAdNetwork"), std::string::npos) << error;
    EXPECT_TRUE(ads.Enable_AdmobAdNetwork) << "the code default";
    // The manager must still work after the bad field, so an ordinary request is carried through
    // to a loaded ad.
    ads.RequestInterstitial_Admob();
    w.RunSeconds(0.5);
    EXPECT_TRUE(ads.admob_Interstitial->IsLoaded());
}

}  // namespace
}  // namespace game
