// Many SDK callbacks produced on the networks' worker threads while the frame loop runs:
// every handler runs on the main thread, every result arrives exactly once, the same seed
// gives the same log, and a scene reload or a quit with callbacks in flight is safe (run
// under ThreadSanitizer and AddressSanitizer by `make tsan` / `make asan`).

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

// Every log line with the thread that wrote it.
class ThreadedLog {
public:
    ThreadedLog()
        : sink_(engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
              threads_.push_back(std::this_thread::get_id());
          })) {}
    ~ThreadedLog() { engine::Log::RemoveSink(sink_); }

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int LinesOffThread(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        int off = 0;
        for (const auto& id : threads_) {
            off += id != thread;
        }
        return off;
    }
    int Count(std::string_view fragment) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& line : lines_) {
            n += line.find(fragment) != std::string::npos;
        }
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
    int sink_;
};

platform::AdSimSettings BusyNetworks(uint64_t seed) {
    platform::AdSimSettings sim;
    sim.seed = seed;
    sim.admob.interstitial = {0.6f, 100};
    sim.admob.rewarded = {0.6f, 250};
    sim.orvan.initLatencyMs = 0;
    sim.orvan.placementDefault = {0.6f, 170};
    return sim;
}

// Four requests a frame for `frames` frames.
void Flood(AdsManager& ads, test::AdsTestWorld& w, int frames) {
    for (int i = 0; i < frames; ++i) {
        ads.RequestInterstitial_Admob();
        ads.Request_Admob_RewardAdVideo();
        ads.LoadOrvanAd();
        ads.LoadOrvan_RewardAd();
        w.RunFrames(1);
    }
}

const char* const kConfig =
    R"("TestAdsEnable": true, "OrvanAd_AndroidId": "g", "debugLogEnable": true)";

std::vector<std::string> RunBusyGame(uint64_t seed, std::thread::id mainThread) {
    test::AdsTestWorld w;
    w.InstallNetworks(BusyNetworks(seed));
    AdsManager& ads = w.LoadManagerScene(kConfig);
    ads.InitOrvanAd();
    ThreadedLog log;
    Flood(ads, w, 150);
    w.RunSeconds(1.0);
    EXPECT_EQ(log.LinesOffThread(mainThread), 0) << "every handler ran on the main thread";
    // Each request has exactly one result, whether it filled or not.
    EXPECT_EQ(log.Count("HandleAdLoaded event received") +
                  log.Count("HandleFailedToReceiveAd event received"),
              150);
    EXPECT_EQ(log.Count("HandleRewardedAdLoaded event received") +
                  log.Count("HandleRewardedAdFailedToLoad event received"),
              150);
    EXPECT_EQ(log.Count("orvan interstitial loaded") + log.Count("orvan interstitial failed"), 300);
    return log.Lines();
}

TEST(AdsThreading, CallbacksFromWorkerThreadsRunOnTheMainThreadInARepeatableOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    const auto first = RunBusyGame(5, mainThread);
    EXPECT_EQ(first, RunBusyGame(5, mainThread)) << "the same seed gives the same run";
}

TEST(AdsThreading, AReloadOfTheGameSceneWithCallbacksInFlight) {
    test::AdsTestWorld w;
    w.InstallNetworks(BusyNetworks(3));
    AdsManager& ads = w.LoadManagerScene(kConfig);
    ads.InitOrvanAd();
    w.WriteScene("Game", R"({"objects": [{"name": "Level"}]})");
    ThreadedLog log;
    for (int retry = 0; retry < 5; ++retry) {
        Flood(ads, w, 10);
        w.World().Scenes().LoadScene("Game");  // Retry: at the end of this frame
        w.RunFrames(1);
    }
    w.RunSeconds(1.0);
    EXPECT_EQ(AdsManager::Registered(), &ads) << "the manager outlives every reload";
    EXPECT_EQ(log.Count("HandleAdLoaded event received") +
                  log.Count("HandleFailedToReceiveAd event received"),
              50);
}

TEST(AdsThreading, AQuitWithCallbacksInFlight) {
    test::AdsTestWorld w;
    w.InstallNetworks(BusyNetworks(9));
    AdsManager& ads = w.LoadManagerScene(kConfig);
    ads.InitOrvanAd();
    Flood(ads, w, 20);
    ads.RequestInterstitial_Admob();
    w.Quit();  // the manager and its handlers go first, then the workers are joined
    SUCCEED();
}

}  // namespace
}  // namespace game
