#pragma once
// The lengths of the last frames, newest last, for the inspector's graph: a fixed ring that
// never allocates. Owned by the Inspector, which adds every frame, shown or not.

#include <algorithm>
#include <array>

namespace engine {

class FrameHistory {
public:
    static constexpr int kFrames = 120;

    void Add(float millis) {
        values_[next_] = millis;
        next_ = (next_ + 1) % kFrames;
        count_ = std::min(count_ + 1, kFrames);
    }

    /// The ring as stored; with Offset() it reads oldest first (ImGui's plot takes both).
    const float* Data() const { return values_.data(); }
    int Offset() const { return count_ < kFrames ? 0 : next_; }
    int Count() const { return count_; }

    /// Milliseconds; 0 while empty.
    float Latest() const { return count_ ? values_[(next_ + kFrames - 1) % kFrames] : 0.0f; }
    float Average() const;
    float Max() const;

private:
    std::array<float, kFrames> values_{};
    int next_ = 0;
    int count_ = 0;
};

inline float FrameHistory::Average() const {
    float sum = 0.0f;
    for (int i = 0; i < count_; ++i) {
        sum += values_[i];
    }
    return count_ ? sum / static_cast<float>(count_) : 0.0f;
}

inline float FrameHistory::Max() const {
    return count_ ? *std::max_element(values_.begin(), values_.begin() + count_) : 0.0f;
}

}  // namespace engine
