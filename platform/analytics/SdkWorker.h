#pragma once
// The background thread on which the SDK stand-ins do their work and from which they post
// their results to the main thread, as the real SDKs do. Added to the world as a subsystem:
// at the start of each frame it waits until every job handed over so far has posted, so a
// result always meets the main-thread drain at its due time and headless runs replay
// exactly. Owned by the World (AddSystem); stand-ins hold a reference.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/app/Subsystem.h"
#include "engine/core/MainThreadQueue.h"

namespace platform {

class SdkWorker final : public engine::Subsystem {
public:
    using Job = std::function<void()>;

    SdkWorker();
    /// Joins the thread; jobs not yet run are dropped.
    ~SdkWorker() override;
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Runs job on the worker thread, after the jobs handed over before it. Ignored once the
    /// worker has shut down. Any thread.
    void Run(Job job);
    /// The path an SDK result takes: from the worker thread into `queue`, due at dueRealTime
    /// (seconds of the world's real time; fix it on the main thread when the operation starts).
    void Deliver(engine::MainThreadQueue& queue, double dueRealTime,
                 engine::MainThreadQueue::Callback callback);
    /// Blocks until every job handed over so far has run.
    void WaitIdle();

    void OnFrameBegin() override { WaitIdle(); }
    /// Runs what is left and joins the thread: nothing posts to the main-thread queue after it.
    void OnShutdown() override;

private:
    void Loop();
    void Stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
