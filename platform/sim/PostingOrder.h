#pragma once
// Keeps the hand-offs of several SDK worker threads in the order the main thread asked for
// them: each job takes a ticket when submitted and may post to the main-thread queue only
// when every earlier ticket is done. Two callbacks due at the same instant then run in the
// same order on every run. Shared by the simulated SDKs; owned by SimulatedAdNetworks.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class PostingOrder {
public:
    /// Main thread: the ticket of a job being submitted.
    uint64_t Take();
    /// Worker: blocks until every earlier ticket is done. False once shut down: the job must
    /// post nothing.
    bool WaitTurn(uint64_t ticket);
    /// Worker: the ticket's job has posted what it had to (or was dropped).
    void Done(uint64_t ticket);
    /// Releases every waiting worker; nothing posts any more (shutdown).
    void Shutdown();

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    uint64_t nextTicket_ = 0;  // the next ticket to hand out
    uint64_t turnOf_ = 0;      // the ticket that may post now
    bool shutDown_ = false;
};

}  // namespace platform
