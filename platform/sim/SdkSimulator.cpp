/*
 * Turns each request into a job for the background worker, which posts the result to the
 * main-thread queue with a due time. That time is fixed at submission, so a slow worker does not
 * shift it. Random draws happen only inside the jobs, while attempt counts and the journal change
 * directly in the call. After Stop the two submit methods return without queuing anything.
 */
#include "platform/sim/SdkSimulator.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Assert.h"
#include "engine/time/Time.h"

namespace platform {
namespace {

// Frame times are sums of 1/60 s and round a little low: 18 frames must make 300 ms.
constexpr double kDueTolerance = 1e-9;  // seconds

// Every hand-off runs through this: the SDK's callbacks are written for the main thread.
engine::MainThreadQueue::Callback OnMainThread(std::thread::id mainThread,
                                               std::function<void()> event) {
    return [mainThread, event = std::move(event)] {
        SHATTER_ASSERT(std::this_thread::get_id() == mainThread,
                       "SDK callbacks must run on the main thread");
        event();
    };
}

}  // namespace

SdkSimulator::SdkSimulator(std::string network, const engine::Time& time,
                           engine::MainThreadQueue& queue, engine::BackgroundWorker& worker,
                           uint64_t seed)
    : network_(std::move(network)),
      time_(time),
      queue_(queue),
      mainThread_(std::this_thread::get_id()),
      random_(seed),
      worker_(worker) {}

double SdkSimulator::Now() const {
    return time_.RealTime();
}

void SdkSimulator::SubmitLoad(const AdProfile& profile, bool forcedFailure,
                              std::function<void(bool filled)> deliver, double notBefore) {
    if (stopped_) {
        return;
    }
    // With latencyMs 300 at time 2.0 the load is due at 2.3; a notBefore of 2.5 moves it to 2.5.
    // The tolerance comes off either result.
    const double due = std::max(Now() + profile.latencyMs / 1000.0, notBefore) - kDueTolerance;
    const float fill = profile.fill;
    worker_.Submit([this, due, fill, forcedFailure, deliver = std::move(deliver)]() mutable {
        // The draw happens here, on the worker, in submission order: seeded and repeatable.
        bool filled = false;
        if (!forcedFailure) {
            // A fill of 1 or more, or of 0 or less, is settled without a draw, as is a forced
            // failure, so such loads leave the random sequence where it was for the next one.
            filled = fill >= 1.0f || (fill > 0.0f && random_.Value() < fill);
        }
        queue_.PostAt(due, OnMainThread(mainThread_, [filled, deliver = std::move(deliver)] {
                          deliver(filled);
                      }));
    });
}

void SdkSimulator::SubmitEvent(double delaySeconds, std::function<void()> event) {
    if (stopped_) {
        return;
    }
    // A zero or negative delay is due right now; the tolerance is taken only from a positive one.
    const double due = Now() + (delaySeconds > 0.0 ? delaySeconds - kDueTolerance : 0.0);
    worker_.Submit([this, due, event = std::move(event)]() mutable {
        queue_.PostAt(due, OnMainThread(mainThread_, std::move(event)));
    });
}

const std::shared_ptr<HeadlessShows>& SdkSimulator::Shows() const {
    SHATTER_ASSERT(shows_ != nullptr, "a simulator that shows ads needs the headless shows");
    return shows_;
}

uint64_t SdkSimulator::NewViewId() {
    // One counter serves all simulators, so ids from different networks do not collide.
    static std::atomic<uint64_t> next{1};
    return next++;
}

int SdkSimulator::NextAttempt(std::string_view counter) {
    auto it = attempts_.find(counter);
    if (it == attempts_.end()) {
        it = attempts_.emplace(std::string(counter), 0).first;
    }
    return ++it->second;
}

void SdkSimulator::Record(SdkCall call) {
    calls_.push_back(std::move(call));
}

}  // namespace platform
