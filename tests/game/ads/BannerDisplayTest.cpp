// The banner operations: which banner ShowBanner prefers, disabled networks, the Orvan banner
// only after its load, and HideBanner leaving the medium rectangle alone.

#include <gtest/gtest.h>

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

// Runs the manager's banner operations against simulated networks and judges them by two things:
// the SDK calls each network recorded and the state of the manager's banner objects. Each test
// builds its own world and loads a manager scene from JSON fields. Where a banner is requested,
// half a second is stepped so that the simulated load can finish before a show or hide is judged.
// Bool spells the case flags as JSON literals for those fields.
const char* Bool(bool on) {
    return on ? "true" : "false";
}

// AdMob's banner switch alone picks the network. In the second case it is on while AdMob's network
// is off, and Orvan's loaded banner still stays down.
TEST(BannerDisplay, ShowBannerPrefersAdmobAndNeverFallsBack) {
    struct Case {
        const char* name;
        bool admobBanner, orvanBanner, admobNetwork;
        float orvanFill;
        int admobShows, orvanShows;
    };
    const Case cases[] = {
        {"both enabled: AdMob only", true, true, true, 1.0f, 1, 0},
        {"AdMob banner on, network off: nothing", true, true, false, 1.0f, 0, 0},
        {"Orvan only, loaded", false, true, true, 1.0f, 0, 1},
        {"Orvan only, not loaded", false, true, true, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AdsTestWorld w;
        platform::AdSimSettings sim;
        // A fill of 1 lets the load succeed and 0 makes it fail. It is set before the scene loads,
        // so any banner request meets the fill of its case.
        sim.orvan.banner.fill = c.orvanFill;
        w.InstallNetworks(sim);
        AdsManager& ads =
            w.LoadManagerScene(std::string(R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g")") +
                               ", \"Enable_AdmobAdNetwork\": " + Bool(c.admobNetwork) +
                               ", \"EnableAdmob_Banner\": " + Bool(c.admobBanner) +
                               ", \"EnableOrvan_Banner\": " + Bool(c.orvanBanner));
        ads.InitOrvanAd();
        ads.Initialize_AllBanner_Ads();
        w.RunSeconds(0.5);
        // A loaded AdMob banner comes up by itself, so it is hidden first to give ShowBanner
        // something to do. The view can be null where AdMob is switched off.
        if (ads.admob_BannerView) {
            ads.admob_BannerView->Hide();
        }
        auto& admob = w.Networks().Admob();
        auto& orvan = w.Networks().Orvan();
        // AdMob may have recorded shows during set-up, so only the growth after this point counts.
        // Orvan's count is compared from zero, which also proves that loading its banner did not
        // show it.
        const int admobShows = CountCalls(admob.Calls(), "ShowBanner");

        ads.ShowBanner();
        EXPECT_EQ(CountCalls(admob.Calls(), "ShowBanner") - admobShows, c.admobShows);
        EXPECT_EQ(CountCalls(orvan.Calls(), "ShowBanner"), c.orvanShows);
    }
}

TEST(BannerDisplay, HideBannerHidesBothKeepsThemAndLeavesTheMediumRectangle) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g")");
    ads.InitOrvanAd();
    ads.Initialize_AllBanner_Ads();
    w.RunSeconds(0.5);
    ads.ShowAdmob_MediumRectBanner();
    auto& orvan = w.Networks().Orvan();
    // With AdMob's banner preferred, ShowBanner would not bring Orvan's up. The test shows it
    // through the SDK and sets the loaded flag by hand, so that HideBanner has two banners to
    // hide.
    orvan.Banner().Show("Banner", {});
    ads.OrvanBannerLoaded = true;
    ASSERT_TRUE(ads.AdmobBannerLoaded);
    // Kept from before the hide, to check later that the manager still holds this same object.
    const auto banner = ads.admob_BannerView;

    ads.HideBanner();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FALSE(banner->IsDestroyed());
    EXPECT_EQ(orvan.Calls().back().operation, "HideBanner");
    EXPECT_EQ(orvan.Calls().back().Detail("destroy"), "false");
    EXPECT_TRUE(orvan.Banner().IsLoaded());
    // Both flags drop although both banners are kept, so a cleared flag does not mean that the
    // banner is gone. The ShowBanner call below still brings the AdMob one back.
    EXPECT_FALSE(ads.AdmobBannerLoaded);
    EXPECT_FALSE(ads.OrvanBannerLoaded);
    EXPECT_TRUE(ads.admob_MediumRectBannerView->IsVisible());

    ads.ShowBanner();
    EXPECT_TRUE(banner->IsVisible()) << "shown again without a new request";
    EXPECT_EQ(ads.admob_BannerView, banner);
}

TEST(BannerDisplay, ABannerRequestedAfterHideBannerStaysHiddenUntilShowBanner) {
    // A late consent answer starts the networks again while a level is played; the banner it
    // requests must not come up over the level.
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true)");
    ads.Initialize_AllBanner_Ads();
    w.RunSeconds(0.5);
    // Before any HideBanner, a banner shows itself once loaded; the second request below must
    // behave differently.
    ASSERT_TRUE(ads.admob_BannerView->IsVisible());

    ads.HideBanner();
    ads.Initialize_AllBanner_Ads();
    w.RunSeconds(0.5);
    // The load must have finished, or a hidden banner would only mean that it had not arrived yet.
    ASSERT_TRUE(ads.AdmobBannerLoaded);
    EXPECT_FALSE(ads.admob_BannerView->IsVisible());

    ads.ShowBanner();
    EXPECT_TRUE(ads.admob_BannerView->IsVisible());
}

TEST(BannerDisplay, MediumRectangleNeedsItsSwitchAndLogsItsOwnSpacing) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "debugLogEnable": true)");
    ads.Request_MediumRectBanner_Admob();
    w.RunSeconds(0.5);
    const auto rect = ads.admob_MediumRectBannerView;
    ASSERT_NE(rect, nullptr);

    engine::LogCapture log;
    ads.ShowAdmob_MediumRectBanner();
    EXPECT_TRUE(rect->IsVisible());
    ads.HideAdmob_MediumRectBanner();
    EXPECT_FALSE(rect->IsVisible());
    EXPECT_EQ(log.Count("ShowAdmob Medium RectBanner At Adsmanager"), 1);
    EXPECT_EQ(log.Count("HideAdmob MediumRectBanner At Adsmanager"), 1);

    // With the switch off, the show is refused before its message is logged, even though the
    // rectangle is still loaded.
    ads.EnableAdmob_MediumRectBanner = false;
    log.Clear();
    ads.ShowAdmob_MediumRectBanner();
    EXPECT_FALSE(rect->IsVisible());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BannerDisplay, ShowsBeforeAnyRequestDoNothing) {
    test::AdsTestWorld w;
    AdsManager& ads = w.LoadManagerScene(R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g")");
    ads.ShowBanner();
    ads.ShowAdmob_MediumRectBanner();
    // Turning AdMob's banner off sends the second ShowBanner down the Orvan path, which must also
    // do nothing while no banner is loaded.
    ads.EnableAdmob_Banner = false;
    ads.ShowBanner();
    EXPECT_EQ(CountCalls(w.Networks().Admob().Calls(), "ShowBanner"), 0);
    EXPECT_EQ(CountCalls(w.Networks().Orvan().Calls(), "ShowBanner"), 0);
}

}  // namespace
}  // namespace game
