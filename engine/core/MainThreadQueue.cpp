#include "engine/core/MainThreadQueue.h"

#include <algorithm>

namespace engine {

void MainThreadQueue::PostAt(double dueRealTime, Callback callback) {
    std::lock_guard lock(mutex_);
    items_.push_back({dueRealTime, nextSequence_++, std::move(callback)});
}

int MainThreadQueue::Drain(double nowRealTime) {
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) {
            return 0;
        }
        auto due = std::stable_partition(items_.begin(), items_.end(),
                                         [&](const Item& item) { return item.due > nowRealTime; });
        running_.clear();
        std::move(due, items_.end(), std::back_inserter(running_));
        items_.erase(due, items_.end());
    }
    // With callbacks due at 1.5, 0.0 and 3.0, a drain at 2.0 runs 0.0, then 1.5, and keeps 3.0.
    // The sequence settles equal times.
    std::sort(running_.begin(), running_.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // Run outside the lock: a callback may post again.
    for (Item& item : running_) {
        item.callback();
    }
    const int count = static_cast<int>(running_.size());
    running_.clear();
    return count;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace engine
