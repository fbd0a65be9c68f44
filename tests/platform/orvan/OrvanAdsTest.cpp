// The Orvan Ads stand-in: start-up results, placement loads and shows with their completion
// states and failures, the banner kept loaded while hidden, and listeners that have gone.

#include "platform/orvan/OrvanAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/AdNetworksHarness.h"

namespace platform::orvan {
namespace {

using platform::test::AdNetworksHarness;
using Events = std::vector<std::string>;

// Writes every result it hears as one text.
struct Probe : engine::Object, InitializationListener, LoadListener, ShowListener {
    // One list for all three listener interfaces, so a test can compare the order of results
    // across start-up, loads and shows. The message texts are left out; the error names are kept.
    Events events;
    void OnInitializationComplete() override { events.push_back("init"); }
    void OnInitializationFailed(InitializationError e, const std::string&) override {
        events.push_back(std::string("init failed ") + InitializationErrorName(e));
    }
    void OnOrvanAdsAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void OnOrvanAdsFailedToLoad(const std::string& p, LoadError e, const std::string&) override {
        events.push_back("load failed " + p + " " + LoadErrorName(e));
    }
    void OnOrvanAdsShowFailure(const std::string& p, ShowError e, const std::string&) override {
        events.push_back("show failed " + p + " " + ShowErrorName(e));
    }
    void OnOrvanAdsShowStart(const std::string& p) override { events.push_back("start " + p); }
    void OnOrvanAdsShowClick(const std::string& p) override { events.push_back("click " + p); }
    void OnOrvanAdsShowComplete(const std::string& p, ShowCompletionState s) override {
        events.push_back("complete " + p + " " + ShowCompletionStateName(s));
    }
};

TEST(OrvanAds, StartUpResults) {
    struct Case {
        bool initFails;
        const char* gameId;
        Events expected;
    };
    // The load result follows the start-up result in each case: a load waits for the start-up and
    // fails with it. An empty game id fails even though no failure is scripted.
    const Case cases[] = {
        {false, "game", {"init", "loaded video"}},
        {true, "game", {"init failed INTERNAL_ERROR", "load failed video INITIALIZE_FAILED"}},
        {false, "", {"init failed INVALID_ARGUMENT", "load failed video INITIALIZE_FAILED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId);
        AdSimSettings settings;
        settings.orvan.initFails = c.initFails;
        // Long enough that the Load below is certain to be called while the start-up is still
        // pending.
        settings.orvan.initLatencyMs = 500;
        AdNetworksHarness h(settings);
        Probe probe;
        h.Orvan().Initialize(c.gameId, true, true, probe);
        h.Orvan().Load("video", probe);  // answered once the start-up has completed
        h.RunSeconds(1.0);
        EXPECT_EQ(probe.events, c.expected);
        // *c.gameId is the first character, which is zero for an empty id. Only the first case
        // therefore expects true.
        EXPECT_EQ(h.Orvan().IsInitialized(), !c.initFails && *c.gameId);
    }
}

TEST(OrvanAds, LoadBeforeInitializeFails) {
    AdNetworksHarness h;
    Probe probe;
    // With no start-up begun there is nothing to wait for, so the load is answered with a failure,
    // unlike a load made while one is pending.
    h.Orvan().Load("video", probe);
    h.RunSeconds(0.5);
    EXPECT_EQ(probe.events, Events{"load failed video INITIALIZE_FAILED"});
}

TEST(OrvanAds, APlacementShowsOnceAndEndsAsItsProfileSays) {
    struct Case {
        const char* completion;
        const char* expected;
    };
    for (const Case c : {Case{"completed", "complete rewardedVideo COMPLETED"},
                         Case{"skipped", "complete rewardedVideo SKIPPED"},
                         Case{"undetermined", "complete rewardedVideo UNKNOWN"}}) {
        SCOPED_TRACE(c.completion);
        AdSimSettings settings;
        settings.orvan.placements["rewardedVideo"].completion = c.completion;
        // The 0.9 s and 0.2 s steps further down are chosen around this length.
        settings.orvan.placements["rewardedVideo"].showMs = 1000;
        AdNetworksHarness h(settings);
        Probe probe;
        h.Orvan().Initialize("game", false, true, probe);
        // Initialize has been called but no frame has run, so this show is refused, and its
        // failure is heard before "init".
        h.Orvan().Show("rewardedVideo", probe);  // not started yet
        h.RunSeconds(0.2);
        h.Orvan().Show("rewardedVideo", probe);  // not loaded yet
        h.Orvan().Load("rewardedVideo", probe);
        h.RunSeconds(0.4);
        // Only readiness is asked here; the "loaded" text is compared at the end with the rest.
        EXPECT_TRUE(h.Orvan().IsReady("rewardedVideo"));
        h.Orvan().Show("rewardedVideo", probe);
        // Checked before any frame runs: readiness ends with the call to Show, not with the end of
        // the ad.
        EXPECT_FALSE(h.Orvan().IsReady("rewardedVideo")) << "used up by the show";
        // The placement is now both used up and on screen; ALREADY_SHOWING is the error reported,
        // not NOT_READY.
        h.Orvan().Show("rewardedVideo", probe);
        // 900 ms of the 1000 ms show: the refused second show must still be the latest event, with
        // no completion yet.
        h.RunSeconds(0.9);
        EXPECT_EQ(probe.events.back(), "show failed rewardedVideo ALREADY_SHOWING");
        // 1.1 s in all, past the end of the show, so the completion has arrived.
        h.RunSeconds(0.2);
        // The full sequence also proves that the refused shows neither restart nor cut short the
        // running one, since there is a single "start" and a single completion.
        const Events expected = {"show failed rewardedVideo NOT_INITIALIZED",
                                 "init",
                                 "show failed rewardedVideo NOT_READY",
                                 "loaded rewardedVideo",
                                 "start rewardedVideo",
                                 "show failed rewardedVideo ALREADY_SHOWING",
                                 c.expected};
        EXPECT_EQ(probe.events, expected);
    }
}

TEST(OrvanAds, ScriptedFailuresAndAGoneListener) {
    AdSimSettings settings;
    // The numbers count calls from 1: the first load fails and the second succeeds, and likewise
    // the first show fails. They sit in the default profile, which applies to "video" because it
    // has no entry of its own.
    settings.orvan.placementDefault.failLoads = {1};
    settings.orvan.placementDefault.failShows = {1};
    AdNetworksHarness h(settings);
    Probe probe;
    // No listener is given, so no "init" appears in the expected events.
    h.Orvan().Initialize("game", false, true, {});
    h.RunSeconds(0.2);
    h.Orvan().Load("video", probe);
    h.RunSeconds(0.4);
    h.Orvan().Load("video", probe);
    h.RunSeconds(0.4);
    h.Orvan().Show("video", probe);
    h.RunSeconds(0.1);
    const Events expected = {"load failed video INTERNAL_ERROR", "loaded video",
                             "show failed video VIDEO_PLAYER_ERROR"};
    EXPECT_EQ(probe.events, expected);

    auto gone = std::make_unique<Probe>();
    h.Orvan().Load("video", *gone);
    // The listener is destroyed while its load is still pending. Run no frame between the two
    // calls, or the case is no longer tested.
    gone.reset();
    h.RunSeconds(0.5);  // its result finds no listener, and nothing breaks
    // The load itself completes; only the report of it is lost.
    EXPECT_TRUE(h.Orvan().IsReady("video"));
}

TEST(OrvanAds, TheBannerStaysLoadedWhileHidden) {
    AdSimSettings settings;
    // The first banner load succeeds and the second, made after hiding, fails.
    settings.orvan.banner.failLoads = {2};
    settings.orvan.banner.errorMessage = "Banner fill error";
    AdNetworksHarness h(settings);
    // Owns the callbacks below, so it must live until the last frame of the test has run.
    engine::Object owner;
    Events events;
    OrvanBanner& banner = h.Orvan().Banner();
    // Used twice, so that both loads report to the same event list.
    auto load = [&] {
        banner.Load("Banner", {Callback<>(owner, [&] { events.push_back("loaded"); }),
                               Callback<std::string>(owner, [&](const std::string& m) {
                                   events.push_back("error " + m);
                               })});
    };
    // The order is clicked, hidden, shown. Nothing clicks the banner, so "clicked" must not appear
    // among the events.
    const BannerOptions options{Callback<>(owner, [&] { events.push_back("clicked"); }),
                                Callback<>(owner, [&] { events.push_back("hidden"); }),
                                Callback<>(owner, [&] { events.push_back("shown"); })};
    h.Orvan().Initialize("game", false, true, {});
    banner.SetPosition(BannerPosition::BottomRight);
    // This early show is not remembered either: "shown" appears once, after the second call.
    banner.Show("Banner", options);  // not loaded: nothing
    load();
    h.RunSeconds(0.4);
    banner.Show("Banner", options);
    h.RunFrames(1);
    banner.Hide();
    h.RunFrames(1);
    // Hiding takes the banner off the screen but keeps its content, so it could be shown again
    // without a load.
    EXPECT_TRUE(banner.IsLoaded());
    load();
    h.RunSeconds(0.4);
    // A failed reload also gives up the content loaded before it.
    EXPECT_FALSE(banner.IsLoaded());
    const Events expected = {"loaded", "shown", "hidden", "error Banner fill error"};
    EXPECT_EQ(events, expected);

    h.Orvan().SetMetaData(MetaData("gdpr").Set("consent", "true"));
    // The metadata is checked through the recorded calls, where the newest is last; the category
    // is the target and each key a detail.
    const SdkCall& call = h.Orvan().Calls().back();
    EXPECT_EQ(call.operation, "SetMetaData");
    EXPECT_EQ(call.target, "gdpr");
    EXPECT_EQ(call.Detail("consent"), "true");
}

}  // namespace
}  // namespace platform::orvan
