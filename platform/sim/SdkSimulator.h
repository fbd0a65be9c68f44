#pragma once
// The simulated network behind one SDK stand-in: its seeded decisions (does a load fill?),
// made in order on the background worker it shares with the other stand-ins of its group
// (the SDKs' own thread on the desktop, main-thread steps without threads), its journal of
// the calls it received and the presenter that shows its ads. Every result reaches the main
// thread through the engine's main-thread queue, due at a time on the world's injected
// clock. Owned by SimulatedAdNetworks or ServiceStandIns; shared with the ad objects it made,
// which may outlive it (calls on them after Stop() do nothing).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWorker.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "platform/sim/AdProfile.h"
#include "platform/sim/SdkCall.h"

namespace engine {
class Time;
}

namespace platform {

class AdPresenter;
class HeadlessShows;

class SdkSimulator {
public:
    /// Construct on the main thread: it is remembered as the thread handlers must run on.
    /// `worker` runs the decisions of every simulator of the group in the order they were
    /// asked for; its owner calls Stop() before the worker goes.
    SdkSimulator(std::string network, const engine::Time& time, engine::MainThreadQueue& queue,
                 engine::BackgroundWorker& worker, uint64_t seed);
    SdkSimulator(const SdkSimulator&) = delete;
    SdkSimulator& operator=(const SdkSimulator&) = delete;

    const std::string& Network() const { return network_; }
    /// Main thread: the world's real time, seconds.
    double Now() const;
    bool IsStopped() const { return stopped_; }

    /// Main thread. The worker decides whether a load of `profile` fills (never when
    /// forcedFailure) and hands deliver(filled) to the main thread profile.latencyMs later,
    /// and not before the real time notBefore (a start-up still under way).
    void SubmitLoad(const AdProfile& profile, bool forcedFailure,
                    std::function<void(bool filled)> deliver, double notBefore = 0.0);
    /// Main thread. The worker hands `event` to the main thread delaySeconds from now.
    void SubmitEvent(double delaySeconds, std::function<void()> event);
    /// Any thread: an id unique for the run, naming an ad or a banner to the presenter.
    static uint64_t NewViewId();
    /// Main thread: 1 for the first attempt under this counter name, then 2, 3...
    int NextAttempt(std::string_view counter);

    /// Main thread: the journal of calls the game made.
    void Record(SdkCall call);
    const std::vector<SdkCall>& Calls() const { return calls_; }

    /// Not owned; null: shows complete by themselves (headless).
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    AdPresenter* Presenter() const { return presenter_; }
    /// Where shows without a presenter are kept while up; set (shared by both ad networks)
    /// before the first ad is shown.
    void SetShows(std::shared_ptr<HeadlessShows> shows) { shows_ = std::move(shows); }
    const std::shared_ptr<HeadlessShows>& Shows() const;

    /// Later submissions are ignored (the group's worker is stopped by its owner). Idempotent.
    void Stop() { stopped_ = true; }

private:
    std::string network_;
    const engine::Time& time_;
    engine::MainThreadQueue& queue_;
    std::thread::id mainThread_;
    engine::Random random_;  // the worker's alone
    std::map<std::string, int, std::less<>> attempts_;
    std::vector<SdkCall> calls_;
    AdPresenter* presenter_ = nullptr;
    std::shared_ptr<HeadlessShows> shows_;
    bool stopped_ = false;
    engine::BackgroundWorker& worker_;
};

}  // namespace platform
