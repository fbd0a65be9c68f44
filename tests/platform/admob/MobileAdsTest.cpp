// The AdMob stand-in: loads that fail as scripted or for an empty unit, the show sequence of
// each full-screen format, and the lifetime rules: an ad lives until its last event, and an
// event whose target has gone (its owner, a destroyed view, a superseded load) is dropped.

#include "platform/admob/MobileAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/AdNetworksHarness.h"

namespace platform::admob {
namespace {

using platform::test::AdNetworksHarness;
using Events = std::vector<std::string>;

// Drives simulated ads through load, show and close, and compares the order of their events with
// an expected list of strings. A test fills in the settings before it builds the harness, attaches
// handlers bound to an owner object, calls the ad, then runs simulated time so that the callbacks
// can arrive. The handlers write to a list captured by reference, which therefore has to outlive
// their delivery. Later tests destroy owners, views or references between the call and its events
// to pin down who keeps an ad alive.
void Record(InterstitialAd& ad, engine::Object& owner, Events& events) {
    ad.OnAdLoaded.Add(owner, [&events] { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.Add(owner, [&events](const AdError& e) {
        events.push_back(fmt::format("failed {} {}", e.code, e.message));
    });
    ad.OnAdOpening.Add(owner, [&events] { events.push_back("opening"); });
    ad.OnAdClosed.Add(owner, [&events] { events.push_back("closed"); });
}

TEST(MobileAds, LoadsFailAsScriptedAndForAnEmptyUnit) {
    AdSimSettings settings;
    // Load attempts count from one: of the three loads below, the second fails and the third
    // succeeds again.
    settings.admob.interstitial.failLoads = {2};
    settings.admob.interstitial.errorMessage = "Network error";
    AdNetworksHarness h(settings);
    engine::Object owner;
    Events events;
    auto ad = h.Admob().CreateInterstitialAd("unit");
    Record(*ad, owner, events);
    for (int i = 0; i < 3; ++i) {
        ad->LoadAd(AdRequest());
        // Lets each load finish before the next begins, since a newer load on the same ad would
        // silence the one in flight.
        h.RunSeconds(0.4);
    }
    auto empty = h.Admob().CreateInterstitialAd("");
    Record(*empty, owner, events);
    empty->LoadAd(AdRequest());
    h.RunSeconds(0.4);
    // Both ads write to the same list. The scripted failure carries code 0 and the configured
    // message, the empty unit code 1 and its own text.
    const Events expected = {"loaded", "failed 0 Network error", "loaded",
                             "failed 1 Invalid request: the ad unit id is empty."};
    EXPECT_EQ(events, expected);
}

TEST(MobileAds, AnInterstitialShowsOnceAndClosesAfterItsTime) {
    AdSimSettings settings;
    settings.admob.interstitial.showMs = 2000;
    AdNetworksHarness h(settings);
    engine::Object owner;
    Events events;
    auto ad = h.Admob().CreateInterstitialAd("unit");
    Record(*ad, owner, events);
    ad->LoadAd(AdRequest());
    h.RunSeconds(0.4);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "used up by the show";
    // Together with the 0.2 seconds below this brackets the 2000 ms show: still open at 1.9
    // seconds, closed by 2.1.
    h.RunSeconds(1.9);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));
    h.RunSeconds(0.2);
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    // The ad was not loaded again after its show, so this call must add neither an opening nor a
    // closing event.
    ad->Show();
    h.RunSeconds(3.0);
    EXPECT_EQ(events.size(), 3u) << "a second show does nothing";
}

TEST(MobileAds, ARewardedVideoGrantsItsRewardBeforeClosing) {
    AdSimSettings settings;
    settings.admob.rewarded.rewardType = "coins";
    settings.admob.rewarded.rewardAmount = 0.5;
    // The count includes attempts made without a loaded ad: the first below fails for that reason,
    // the second is shown, and the third fails by script.
    settings.admob.rewarded.failShows = {3};
    AdNetworksHarness h(settings);
    engine::Object owner;
    Events events;
    auto ad = h.Admob().CreateRewardedAd("unit");
    ad->OnAdOpening.Add(owner, [&] { events.push_back("opening"); });
    ad->OnUserEarnedReward.Add(owner, [&](const Reward& r) {
        events.push_back(fmt::format("reward {} {}", r.amount, r.type));
    });
    ad->OnAdClosed.Add(owner, [&] { events.push_back("closed"); });
    ad->OnAdFailedToShow.Add(owner, [&](const AdError& e) {
        events.push_back(fmt::format("failed to show {}", e.code));
    });
    ad->Show();  // not loaded yet
    ad->LoadAd(AdRequest());
    h.RunSeconds(0.4);
    ad->Show();
    h.RunSeconds(4.0);
    // Loaded anew so that the last attempt fails by the script with code 0, not with code 4 as the
    // unloaded one did.
    ad->LoadAd(AdRequest());
    h.RunSeconds(0.4);
    ad->Show();  // the third show attempt is scripted to fail
    h.RunSeconds(0.1);
    // The reward has to come between opening and closing, and its amount of 0.5 must arrive
    // without being rounded to a whole number.
    const Events expected = {"failed to show 4", "opening", "reward 0.5 coins", "closed",
                             "failed to show 0"};
    EXPECT_EQ(events, expected);
}

TEST(MobileAds, AnAdDroppedWhileOnScreenLivesUntilItsLastEvent) {
    AdNetworksHarness h;
    engine::Object owner;
    Events events;
    auto ad = h.Admob().CreateInterstitialAd("unit");
    Record(*ad, owner, events);
    ad->LoadAd(AdRequest());
    h.RunSeconds(0.4);
    ad->Show();
    // A weak pointer watches the ad without prolonging its life. Once the variable is reassigned,
    // the test holds no strong reference, so whatever keeps the ad alive is on the simulation's
    // side.
    std::weak_ptr<InterstitialAd> watch = ad;
    ad = h.Admob().CreateInterstitialAd("unit");  // the game's replacement request
    EXPECT_FALSE(watch.expired()) << "its events hold it";
    h.RunSeconds(4.0);
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    EXPECT_TRUE(watch.expired()) << "freed after its last event";
}

TEST(MobileAds, EventsForAGoneTargetAreDropped) {
    AdNetworksHarness h;
    Events events;
    // Held by pointer so that it can be destroyed partway through the test. The keeper lives to
    // the end, so silence from the banner cannot be blamed on a lost owner.
    auto owner = std::make_unique<engine::Object>();
    engine::Object keeper;

    // The handler's owner is destroyed while the load is in flight.
    auto a = h.Admob().CreateInterstitialAd("unit");
    Record(*a, *owner, events);
    a->LoadAd(AdRequest());
    // A destroyed banner reports nothing.
    auto banner = h.Admob().CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
    banner->OnAdLoaded.Add(keeper, [&] { events.push_back("banner loaded"); });
    banner->LoadAd(AdRequest());
    banner->Destroy();
    // Only the newer of two loads reports.
    auto b = h.Admob().CreateInterstitialAd("unit");
    Record(*b, keeper, events);
    b->LoadAd(AdRequest());
    // One frame puts the first load under way without completing it, so the second load replaces a
    // request that is really in flight.
    h.RunFrames(1);
    b->LoadAd(AdRequest());

    owner.reset();
    h.RunSeconds(1.0);
    // Four loads were started, yet one event remains: the second load of the last ad. The others
    // lost their owner, their view or their place to a newer load.
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_FALSE(banner->IsLoaded());
    banner->Show();
    EXPECT_FALSE(banner->IsVisible()) << "a destroyed view cannot be shown again";
}

TEST(MobileAds, AnAppOpenAdArrivesThroughItsCompletionAndMayBeDroppedInItsOwnDismiss) {
    AdSimSettings settings;
    settings.admob.appOpen.paidMicros = 2500;
    AdNetworksHarness h(settings);
    engine::Object owner;
    Events events;
    std::shared_ptr<AppOpenAd> held;
    // The callback receives an ad or an error, and moving the ad into the outer variable keeps it
    // alive after the callback returns.
    h.Admob().LoadAppOpenAd(
        "unit", ScreenOrientation::LandscapeLeft, AdRequest().AddExtra("npa", "1"),
        MobileAds::AppOpenLoadCallback(owner, [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
            events.push_back(e ? "error" : "ad");
            held = std::move(ad);
        }));
    h.RunSeconds(0.4);
    ASSERT_NE(held, nullptr);
    // Read before the show, while the load is still the last recorded call.
    EXPECT_EQ(h.Admob().Calls().back().Detail("orientation"), "LandscapeLeft");
    EXPECT_EQ(h.Admob().Calls().back().Detail("npa"), "1");

    held->OnAdFullScreenContentOpened.Add(owner, [&] { events.push_back("presented"); });
    held->OnAdImpressionRecorded.Add(owner, [&] { events.push_back("impression"); });
    // The value is passed on in micros, unscaled: 2500 stands for 0.0025 of the currency unit.
    held->OnAdPaid.Add(owner, [&](const AdValue& v) {
        events.push_back(fmt::format("paid {} {}", v.currencyCode, v.value));
    });
    held->OnAdFullScreenContentClosed.Add(owner, [&] {
        events.push_back("dismissed");
        held.reset();  // the game's only reference, dropped inside the ad's own event
    });
    // Added after the handler that drops the last reference, so it runs only if the ad and its
    // handler list survive until the whole event is delivered.
    held->OnAdFullScreenContentClosed.Add(owner, [&] { events.push_back("after"); });
    held->Show();
    h.RunSeconds(4.0);
    const Events expected = {"ad",        "presented", "impression", "paid USD 2500",
                             "dismissed", "after"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace platform::admob
