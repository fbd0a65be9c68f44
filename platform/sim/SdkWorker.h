#pragma once
// The thread of one simulated SDK: runs the jobs the main thread submits, one at a time in
// submission order, as a vendor SDK's own thread would. Jobs hand their results to the main
// thread through the engine's main-thread queue. Owned by its SdkSimulator.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sim/PostingOrder.h"

namespace platform {

class SdkWorker {
public:
    explicit SdkWorker(PostingOrder& order);
    /// Stop().
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Main thread. The job runs on the worker once every job submitted before it, on any
    /// worker sharing the order, has run. Ignored after Stop().
    void Submit(std::function<void()> job);
    /// Main thread: blocks until every job submitted so far has run.
    void WaitIdle();
    /// Drops the jobs not yet started and joins the thread. Idempotent. Shut the posting
    /// order down first when other workers share it.
    void Stop();
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Job {
        uint64_t ticket;
        std::function<void()> run;
    };

    void Run();

    PostingOrder& order_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace platform
