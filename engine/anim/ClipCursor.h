#pragma once
// The play position in one clip: seconds into the current pass and the passes completed.
// Advancing it reports each event passed, once per pass, events at the start included when the
// clip was just started. Held by Animator layers and ClipPlayers.

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipCursor {
public:
    /// A pass longer than this many times per advance reports only the last ones (a huge step
    /// on a tiny looping clip).
    static constexpr int kMaxPassesPerAdvance = 32;

    /// Restarts at `seconds` into the clip; the next Advance reports events at that time too.
    void Start(float seconds) {
        time_ = std::max(0.0f, seconds);
        passes_ = 0;
        justStarted_ = true;
    }

    /// Moves on by `delta` seconds of clip time. A looping clip wraps; one that does not loop
    /// holds at its end (its normalized time keeps growing, for exit times past 1). onEvent
    /// gets each AnimationClip::Event passed, in order. clip may be null (a state with no clip).
    template <class F>
    void Advance(const AnimationClip* clip, float length, bool loop, float delta, F&& onEvent) {
        const bool include = justStarted_;
        justStarted_ = false;
        if (!loop) {
            const float from = time_;
            const float to = time_ + std::max(0.0f, delta);
            time_ = to;
            if (clip) {
                clip->ForEachEvent(std::min(from, length), std::min(to, length), include, onEvent);
            }
            return;
        }
        time_ = std::fmod(time_, length);  // a start past the end of a loop wraps too
        const float to = time_ + std::max(0.0f, delta);
        const int wraps = static_cast<int>(std::floor(to / length));
        if (clip) {
            const int first = std::max(0, wraps - kMaxPassesPerAdvance);
            if (first == 0) {
                clip->ForEachEvent(time_, std::min(to, length), include, onEvent);
            }
            for (int k = std::max(1, first); k <= wraps; ++k) {
                clip->ForEachEvent(0.0f, std::min(to - static_cast<float>(k) * length, length),
                                   true, onEvent);
            }
        }
        time_ = to - static_cast<float>(wraps) * length;
        passes_ += wraps;
    }

    /// Seconds to sample the clip at.
    float SampleTime(float length) const { return std::min(time_, length); }
    /// Passes completed plus the fraction of the current one.
    float NormalizedTime(float length) const {
        return static_cast<float>(passes_) + time_ / length;
    }

private:
    float time_ = 0.0f;
    int passes_ = 0;
    bool justStarted_ = true;
};

}  // namespace engine
