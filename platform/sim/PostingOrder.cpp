/*
 * Hands out rising tickets and lets a worker proceed once the turn reaches its ticket, all under
 * one mutex.
 */
#include "platform/sim/PostingOrder.h"

#include <algorithm>

namespace platform {

uint64_t PostingOrder::Take() {
    std::lock_guard lock(mutex_);
    return nextTicket_++;
}

bool PostingOrder::WaitTurn(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return shutDown_ || turnOf_ >= ticket; });
    return !shutDown_;
}

void PostingOrder::Done(uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        // The maximum keeps the turn from moving back: with turnOf_ at 5, Done(2) leaves it at 5.
        turnOf_ = std::max(turnOf_, ticket + 1);
    }
    turn_.notify_all();
}

void PostingOrder::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        shutDown_ = true;
    }
    turn_.notify_all();
}

}  // namespace platform
