// What the ad manager asks of the networks: the consent extra of every AdMob request, the
// ad units it names, and nothing at all of a network that is switched off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

using platform::SdkCall;

// Every loader of both networks, in the order the start-up runs them.
void RunEveryLoader(AdsManager& ads) {
    // Both networks are started before anything is loaded. The banner call loads both AdMob banner
    // shapes, so a full run gives five AdMob loads: banner, medium rectangle, interstitial,
    // rewarded and app open. The tests below rely on that order.
    ads.InitializeGoogleMobileAds();
    ads.InitOrvanAd();
    ads.Initialize_AllBanner_Ads();
    ads.RequestInterstitial_Admob();
    ads.LoadOrvanAd();
    ads.Request_Admob_RewardAdVideo();
    ads.LoadOrvan_RewardAd();
    ads.LoadAd_AppOpen();
}

// Keeps the calls whose name begins with "Load", so showing, hiding and destroying drop out. The
// pointers refer into the given vector and hold only while it lives and does not grow.
std::vector<const SdkCall*> Loads(const std::vector<SdkCall>& calls) {
    std::vector<const SdkCall*> loads;
    for (const SdkCall& call : calls) {
        if (call.operation.starts_with("Load")) {
            loads.push_back(&call);
        }
    }
    return loads;
}

// Fields without braces or a trailing comma, so a test can append its own after a comma.
const char* const kConfiguredUnits = R"(
    "AdmobBanner_Android_Id": "unit-banner", "Admob_MediumRectBanner_Android_Id": "unit-rect",
    "admob_Interstitial_AndroidId": "unit-inter", "admob_Rewarded_AndroidId": "unit-reward",
    "Admob_AppOpen_Android_Id": "unit-open", "OrvanAd_AndroidId": "game-7")";

TEST(AdRequestRecipe, TheConsentExtraFollowsTheStoredAnswer) {
    struct Case {
        int stored;
        const char* npa;
    };
    // Only a stored 1 gives npa "0"; both -1, not answered, and 0 give "1".
    for (const Case c : {Case{-1, "1"}, Case{0, "1"}, Case{1, "0"}}) {
        SCOPED_TRACE(c.stored);
        test::AdsTestWorld w;
        // Stored before the scene loads, so the manager finds an answer already there; without one
        // the store holds -1 after loading, as the next test shows.
        w.Store().SetInt("GDPRPolicy", c.stored);
        AdsManager& ads = w.LoadManagerScene(kConfiguredUnits);
        RunEveryLoader(ads);
        const auto loads = Loads(w.Networks().Admob().Calls());
        // Fatal, because the third load is indexed below.
        ASSERT_EQ(loads.size(), 5u) << "banner, medium rectangle, interstitial, rewarded, app open";
        for (const SdkCall* load : loads) {
            SCOPED_TRACE(load->operation);
            EXPECT_EQ(load->Detail("npa"), c.npa);
        }
        // The request carries the consent extra and nothing else.
        EXPECT_EQ(loads[2]->operation, "LoadInterstitial");
        // Checked on the interstitial because a banner load also carries a size detail, which
        // would make the count two.
        EXPECT_EQ(loads[2]->details.size(), 1u);
    }
}

TEST(AdRequestRecipe, FirstRunWritesNotAnsweredAndRequestsNonPersonalisedAds) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene();
    EXPECT_EQ(w.Store().GetInt("GDPRPolicy"), -1);
    // The load is recorded during the call itself, so it is the last entry without any time having
    // to pass.
    ads.RequestInterstitial_Admob();
    EXPECT_EQ(w.Networks().Admob().Calls().back().Detail("npa"), "1");
}

TEST(AdRequestRecipe, TestAdsUseThePublishedUnitOfEachFormat) {
    struct Case {
        bool testAds;
        // In the order RunEveryLoader makes the loads. With test ads on, both banner shapes use
        // the same unit.
        std::vector<std::string> units;  // banner, medium rectangle, interstitial, rewarded, open
        const char* orvanTestMode;
    };
    const Case cases[] = {
        {true,
         {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/6300978111",
          "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917",
          "ca-app-pub-3940256099942544/3419835294"},
         "true"},
        {false, {"unit-banner", "unit-rect", "unit-inter", "unit-reward", "unit-open"}, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testAds);
        test::AdsTestWorld w;
        // With test ads on the fields end in "OrvanAd_AndroidId": "game-7", "TestAdsEnable": true.
        // The configured units are present in both cases, so the first one proves that the switch
        // overrides them.
        AdsManager& ads =
            w.LoadManagerScene(std::string(kConfiguredUnits) + R"(, "TestAdsEnable": )" +
                               (c.testAds ? "true" : "false"));
        RunEveryLoader(ads);
        std::vector<std::string> units;
        for (const SdkCall* load : Loads(w.Networks().Admob().Calls())) {
            units.push_back(load->target);
        }
        EXPECT_EQ(units, c.units);
        // Initialisation has to be Orvan's first call. Its game id stays "game-7" in both cases;
        // test ads change only the testMode detail.
        const SdkCall& init = w.Networks().Orvan().Calls().front();
        EXPECT_EQ(init.operation, "Initialize");
        EXPECT_EQ(init.target, "game-7");
        EXPECT_EQ(init.Detail("testMode"), c.orvanTestMode);
        EXPECT_EQ(init.Detail("enablePerPlacementLoad"), "true");
    }
}

// Each pass switches off one network and leaves the other on. The live one must have calls, which
// shows that the loaders did run and that the silence of the other means something.
TEST(AdRequestRecipe, ANetworkSwitchedOffIsNeverCalled) {
    for (const bool admobOn : {false, true}) {
        SCOPED_TRACE(admobOn);
        test::AdsTestWorld w;
        AdsManager& ads = w.LoadManagerScene(
            admobOn ? R"("Enable_OrvanAdNetwork": false, "debugLogEnable": true)"
                    : R"("Enable_AdmobAdNetwork": false, "debugLogEnable": true)");
        // Starts after the scene has loaded, so only lines from the loaders and the teardown are
        // searched.
        engine::LogCapture log;
        RunEveryLoader(ads);
        // Time runs both before and after the teardown, so a call made late by a callback or a
        // delay would be caught too.
        w.RunSeconds(1.0);
        ads.DestroyAllAds();
        w.RunSeconds(1.0);
        EXPECT_EQ(w.Networks().Admob().Calls().empty(), !admobOn);
        EXPECT_EQ(w.Networks().Orvan().Calls().empty(), admobOn);
        // Nor does a switched-off loader write its line.
        EXPECT_EQ(log.Contains("Request Interstitial At Adsmanager"), admobOn);
        EXPECT_EQ(log.Contains("InitOrvanAd At AdsManager"), !admobOn);
    }
}

TEST(AdRequestRecipe, BannersReplaceTheirViewAndTheMediumRectangleStaysHidden) {
    test::AdsTestWorld w;
    // Position 1 comes out as Bottom and 6 as Center in the checks below.
    AdsManager& ads = w.LoadManagerScene(std::string(kConfiguredUnits) + R"(,
        "Admob_BannerPosition": 1, "Admob_MediumRectBannerPosition": 6)");
    ads.Initialize_AllBanner_Ads();
    // Held on to so the old views can still be questioned once the manager has replaced them.
    auto firstBanner = ads.admob_BannerView;
    auto firstRect = ads.admob_MediumRectBannerView;
    ads.RequestBanner_Admob();
    ads.Request_MediumRectBanner_Admob();
    // Lets the simulated loads finish; IsLoaded is checked below.
    w.RunSeconds(0.5);

    EXPECT_TRUE(firstBanner->IsDestroyed());
    EXPECT_TRUE(firstRect->IsDestroyed());
    EXPECT_NE(ads.admob_BannerView, firstBanner);
    EXPECT_TRUE(ads.admob_BannerView->IsVisible()) << "shown as soon as its load is started";
    EXPECT_TRUE(ads.admob_BannerView->IsLoaded());
    EXPECT_EQ(ads.admob_BannerView->Size(), platform::admob::AdSize::Banner());
    EXPECT_EQ(ads.admob_BannerView->Position(), platform::admob::AdPosition::Bottom);
    EXPECT_FALSE(ads.admob_MediumRectBannerView->IsVisible()) << "loaded hidden";
    EXPECT_TRUE(ads.admob_MediumRectBannerView->IsLoaded());
    EXPECT_EQ(ads.admob_MediumRectBannerView->Size(), (platform::admob::AdSize{200, 200}));
    EXPECT_EQ(ads.admob_MediumRectBannerView->Position(), platform::admob::AdPosition::Center);

    // Only loads carry a size, so the other entries end in a bare space. The first four come from
    // the initial call; each later request then destroys its old view before loading the new one.
    // A banner is shown right after its load starts, a medium rectangle is hidden.
    std::vector<std::string> admob;
    for (const SdkCall& call : w.Networks().Admob().Calls()) {
        admob.push_back(call.operation + " " + call.Detail("size"));
    }
    const std::vector<std::string> expected = {
        "LoadBanner 320x50",  "ShowBanner ",       "LoadBanner 200x200", "HideBanner ",
        "DestroyBanner ",     "LoadBanner 320x50", "ShowBanner ",        "DestroyBanner ",
        "LoadBanner 200x200", "HideBanner "};
    EXPECT_EQ(admob, expected);
    const auto& orvan = w.Networks().Orvan().Calls();
    // Two entries are needed for the indexing below; further Orvan calls are allowed. The position
    // is set before the banner loads.
    ASSERT_GE(orvan.size(), 2u);
    EXPECT_EQ(orvan[0].Detail("position"), "TopCenter");
    EXPECT_EQ(orvan[1].operation, "LoadBanner");
    EXPECT_EQ(orvan[1].target, "Banner");
}

}  // namespace
}  // namespace game
