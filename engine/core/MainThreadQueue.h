#pragma once
// The hand-off from other threads to the main thread: SDK workers post callbacks here and
// the frame loop runs them at the start of a frame. A callback may carry a due time on the
// world's real-time clock; it is held until that time, so headless runs stay deterministic.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Callback = std::function<void()>;

    /// Thread-safe. Runs at the next drain.
    void Post(Callback callback) { PostAt(0.0, std::move(callback)); }

    /// Thread-safe. Runs at the first drain whose time is at or after dueRealTime
    /// (seconds of the world's real time since start).
    void PostAt(double dueRealTime, Callback callback);

    /// Main thread: runs every callback that is due at nowRealTime, in order of due time, then
    /// of posting. Callbacks posted while draining wait for the next drain. Returns the count run.
    int Drain(double nowRealTime);

    /// Thread-safe. Number of callbacks waiting (due or not).
    size_t Pending() const;

private:
    struct Item {
        double due;
        uint64_t sequence;
        Callback callback;
    };

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::vector<Item> running_;
    uint64_t nextSequence_ = 0;
};

}  // namespace engine
