/*
 * Keeps the ads that are up in a queue and holds one input capture from the first Begin until the
 * queue empties, whether through End, Poll or Clear.
 */
#include "platform/sim/HeadlessShows.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace platform {

uint64_t HeadlessShows::Begin(std::function<void()> closeEarly) {
    if (up_.empty()) {
        if (auto* input = world_.Service<engine::InputSystem>()) {
            capture_ = input->Capture();
        }
    }
    const uint64_t id = nextId_++;
    up_.push_back({id, std::move(closeEarly)});
    return id;
}

bool HeadlessShows::End(uint64_t id) {
    const auto it = std::find_if(up_.begin(), up_.end(), [id](const Up& a) { return a.id == id; });
    if (it == up_.end()) {
        return false;
    }
    up_.erase(it);
    LetGoWhenNoneUp();
    return true;
}

void HeadlessShows::Poll() {
    if (up_.empty() || !capture_.BackKeyDown()) {
        return;
    }
    // The entry is taken out and the capture let go before the callback runs, so closeEarly may
    // itself call Begin or End, and a later End with this id returns false.
    std::function<void()> closeEarly = std::move(up_.front().closeEarly);
    up_.pop_front();
    LetGoWhenNoneUp();
    if (closeEarly) {
        closeEarly();
    }
}

void HeadlessShows::Clear() {
    up_.clear();
    capture_.Release();
}

void HeadlessShows::LetGoWhenNoneUp() {
    if (up_.empty()) {
        capture_.Release();
    }
}

}  // namespace platform
