#pragma once
// The full-screen ads a headless run has up, where no overlay draws them: each closes by
// itself at its scheduled time and holds the game's input meanwhile, as the desktop overlay
// does, and the back key closes the one that went up first, early (the overlay's close
// button). Owned by SimulatedAdNetworks and shared with the ads' queued callbacks; main thread.

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/input/InputCapture.h"

namespace engine {
class World;
}

namespace platform {

class HeadlessShows {
public:
    explicit HeadlessShows(engine::World& world) : world_(world) {}

    /// An ad goes up; closeEarly runs if the back key closes it. Returns its id for End.
    uint64_t Begin(std::function<void()> closeEarly);
    /// The ad's own time is over: true when it was still up (it closes now), false when the
    /// back key closed it already.
    bool End(uint64_t id);
    /// Once per frame: when the back key went down, the first ad up closes early.
    void Poll();
    /// At shutdown: every ad goes, unclosed (their callbacks hold the networks alive).
    void Clear();

private:
    struct Up {
        uint64_t id;
        std::function<void()> closeEarly;
    };
    void LetGoWhenNoneUp();

    engine::World& world_;
    std::deque<Up> up_;  // in the order they went up
    uint64_t nextId_ = 1;
    engine::InputCapture capture_;  // held while any is up
};

}  // namespace platform
