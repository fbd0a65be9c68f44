// The simulated networks as a game sees them: results come after their latency and not
// before, fills follow the seeded rate, callbacks due at the same instant keep the order the
// game asked in across both networks, and a shutdown with work in flight drops it cleanly.

#include "platform/sim/SimulatedAdNetworks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/AdNetworksHarness.h"

namespace platform {
namespace {

using admob::AdError;
using admob::AdRequest;
using test::AdNetworksHarness;

// Loads an interstitial and records "loaded" or "failed:<code>" into `events`.
std::shared_ptr<admob::InterstitialAd> LoadInterstitial(AdNetworksHarness& h, engine::Object& owner,
                                                        std::vector<std::string>& events,
                                                        const std::string& unit = "unit") {
    auto ad = h.Admob().CreateInterstitialAd(unit);
    ad->OnAdLoaded.Add(owner, [&events] { events.push_back("loaded"); });
    ad->OnAdFailedToLoad.Add(owner, [&events](const AdError& e) {
        events.push_back("failed:" + std::to_string(e.code));
    });
    ad->LoadAd(AdRequest());
    return ad;
}

// Orvan results as text, for order checks.
struct OrvanProbe : engine::Object, orvan::LoadListener {
    std::vector<std::string>* events = nullptr;
    void OnOrvanAdsAdLoaded(const std::string& placement) override {
        events->push_back("orvan " + placement);
    }
    void OnOrvanAdsFailedToLoad(const std::string& placement, orvan::LoadError,
                                const std::string&) override {
        events->push_back("orvan failed " + placement);
    }
};

TEST(SimulatedAdNetworks, AResultArrivesInTheFrameItsLatencyHasPassed) {
    AdSimSettings settings;
    settings.admob.interstitial.latencyMs = 500;
    AdNetworksHarness h(settings);
    engine::Object owner;
    std::vector<std::string> events;
    auto ad = LoadInterstitial(h, owner, events);
    h.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    h.RunFrames(1);  // 0.5 s
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(SimulatedAdNetworks, FillsFollowTheSeededRate) {
    auto draws = [](float fill, uint64_t seed) {
        AdSimSettings settings;
        settings.seed = seed;
        settings.admob.interstitial.fill = fill;
        AdNetworksHarness h(settings);
        engine::Object owner;
        std::vector<std::string> events;
        std::vector<std::shared_ptr<admob::InterstitialAd>> ads;
        for (int i = 0; i < 200; ++i) {
            ads.push_back(LoadInterstitial(h, owner, events));
        }
        h.RunSeconds(0.5);
        return events;
    };
    const auto none = draws(0.0f, 1);
    ASSERT_EQ(none.size(), 200u);
    EXPECT_EQ(std::count(none.begin(), none.end(), "failed:3"), 200) << "no fill, every time";

    const auto half = draws(0.5f, 7);
    EXPECT_EQ(half, draws(0.5f, 7)) << "the same seed gives the same fills";
    const auto filled = std::count(half.begin(), half.end(), "loaded");
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST(SimulatedAdNetworks, SameInstantCallbacksOfBothNetworksKeepTheOrderAskedIn) {
    AdNetworksHarness h;
    engine::Object owner;
    OrvanProbe probe;
    std::vector<std::string> events;
    probe.events = &events;
    h.Orvan().Initialize("game", true, true, {});
    h.RunSeconds(0.2);
    std::vector<std::string> expected;
    std::vector<std::shared_ptr<admob::InterstitialAd>> ads;
    for (int i = 0; i < 100; ++i) {
        ads.push_back(LoadInterstitial(h, owner, events));
        h.Orvan().Load("p" + std::to_string(i), probe);
        expected.push_back("loaded");
        expected.push_back("orvan p" + std::to_string(i));
    }
    h.RunSeconds(0.5);
    EXPECT_EQ(events, expected);
}

TEST(SimulatedAdNetworks, QuitWithCallbacksInFlightJoinsTheWorkersAndTakesNoMoreWork) {
    AdNetworksHarness h;
    engine::Object owner;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<admob::InterstitialAd>> ads;
    for (int i = 0; i < 500; ++i) {
        ads.push_back(LoadInterstitial(h, owner, events));
    }
    h.Quit();  // must not wait for the 500 loads, nor hang on them
    const size_t pending = h.World().MainThread().Pending();
    ads.front()->LoadAd(AdRequest());
    ads.back()->Show();
    EXPECT_EQ(h.World().MainThread().Pending(), pending) << "nothing reaches the queue any more";
    EXPECT_TRUE(events.empty());
    // What is still queued goes with the world, holding the last references to the ads.
    ads.clear();
}

}  // namespace
}  // namespace platform
