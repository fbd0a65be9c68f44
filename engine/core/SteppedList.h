#pragma once
// The members a subsystem steps each frame (animators, clip players, particle systems), not
// owned, in the order they joined. A member that leaves during a step leaves a hole the step
// skips, closed up when the step ends, so the others keep their order (and their events
// theirs); a member that joins during a step is first stepped in the next one. Main thread
// only.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SteppedList {
public:
    explicit SteppedList(size_t capacity) { items_.reserve(capacity); }

    void Add(T& item) { items_.push_back(&item); }
    /// Does nothing for an item that is not a member.
    void Remove(T& item) {
        auto it = std::find(items_.begin(), items_.end(), &item);
        if (it == items_.end()) {
            return;
        }
        if (stepping_) {
            *it = nullptr;
        } else {
            items_.erase(it);
        }
    }

    /// Calls step(T&) on every member that was there when the step began and is still there.
    template <class Step>
    void StepEach(Step&& step) {
        stepping_ = true;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* item = items_[i]) {
                step(*item);
            }
        }
        stepping_ = false;
        items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    }

    size_t Size() const { return items_.size(); }
    size_t Capacity() const { return items_.capacity(); }
    /// The members, between steps (when there are no holes).
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
    bool stepping_ = false;
};

}  // namespace engine
