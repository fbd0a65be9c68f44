/*
 * Runs queued jobs in ticket order, either on a thread the worker owns or step by step on the main
 * thread. Submit and SubmitSteps wrap the work in a Job that Queue appends under mutex_; RunThread
 * takes it from there in Thread mode, RunOneStep, called by Wait and RunSlices, in MainThread
 * mode. Both end in Finish, which raises finishedUpTo_, the one number that tickets are compared
 * with. Stop raises it to the last ticket given out, so no waiter is left behind.
 */
#include "engine/core/BackgroundWorker.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#if SHATTER_THREADS && defined(__linux__)
#include <pthread.h>
#endif

namespace engine {
namespace {

// The MainThread workers alive, in the order they were made: RunSlices' round. Made, used
// and destroyed on the main thread only, like the workers themselves.
struct SliceRound {
    std::vector<BackgroundWorker*> workers;
    // True while RunSlices walks workers; adding or erasing an entry then would invalidate its
    // iterators, so the constructor and destructor assert on it.
    bool running = false;
};

// A function-local static is built on first use, so a worker made during static initialisation
// finds it ready.
SliceRound& Round() {
    static SliceRound round;
    return round;
}

}  // namespace

BackgroundWorker::Mode BackgroundWorker::DefaultMode() {
    static const Mode mode = [] {
        if (!SHATTER_THREADS) {
            return Mode::MainThread;
        }
        const char* chosen = std::getenv("SHATTER_BACKGROUND_WORK");
        // getenv returns null for an unset variable, and a string_view must not be built from
        // null. Unset and empty both end in Thread mode without a warning.
        const std::string_view value = chosen ? chosen : "";
        if (value == "main-thread") {
            return Mode::MainThread;
        }
        if (!value.empty() && value != "threads") {
            Log::WarningF(
                "SHATTER_BACKGROUND_WORK: \"{}\" is neither \"threads\" nor \"main-thread\"; "
                "using threads",
                value);
        }
        return Mode::Thread;
    }();
    return mode;
}

BackgroundWorker::BackgroundWorker(std::string name, Mode mode)
    : name_(std::move(name)), mode_(SHATTER_THREADS ? mode : Mode::MainThread) {
    if (mode_ == Mode::MainThread) {
        SHATTER_ASSERT(!Round().running, "make background workers outside their steps");
        Round().workers.push_back(this);
        return;
    }
#if SHATTER_THREADS
    thread_ = std::thread([this] { RunThread(); });
#if defined(__linux__)
    // Named for debuggers and thread lists; the kernel takes at most 15 characters.
    ::pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
#endif
#endif
}

BackgroundWorker::~BackgroundWorker() {
    Stop();
    if (mode_ == Mode::MainThread) {
        SHATTER_ASSERT(!Round().running, "destroy background workers outside their steps");
        auto& workers = Round().workers;
        workers.erase(std::find(workers.begin(), workers.end(), this));
    }
}

BackgroundWorker::Ticket BackgroundWorker::Submit(std::function<void()> job) {
    return Queue({0, std::move(job), nullptr});
}

BackgroundWorker::Ticket BackgroundWorker::SubmitSteps(Step step) {
    return Queue({0, nullptr, std::move(step)});
}

// Takes the ticket and appends the job under one lock, so the order in jobs_ is the order of the
// tickets.
BackgroundWorker::Ticket BackgroundWorker::Queue(Job job) {
    Ticket ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        if (stopping_) {
            finishedUpTo_.store(ticket, std::memory_order_release);
            return ticket;
        }
        job.ticket = ticket;
        // A queue that never grows in steady state: the finished front is dropped only when
        // the buffer is full, so pushing allocates nothing once it is big enough.
        if (head_ > 0 && jobs_.size() == jobs_.capacity()) {
            // With 8 slots full and head_ at 3, the 3 spent jobs go, the 5 waiting ones move to
            // the front and the new one fits without reallocating.
            jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return ticket;
}

void BackgroundWorker::Wait(Ticket ticket) {
    if (mode_ == Mode::MainThread) {
        SHATTER_ASSERT(!inStep_, "a background job must not wait on its own worker");
        // Earlier jobs run first, as the order is fixed. When RunOneStep finds nothing to run the
        // loop ends, whatever the ticket.
        while (!IsFinished(ticket) && RunOneStep()) {
        }
        return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return IsFinished(ticket); });
}

void BackgroundWorker::WaitIdle() {
    Ticket last;
    {
        std::lock_guard lock(mutex_);
        // Before the first job this is 0, which finishedUpTo_ already holds, so the wait returns
        // at once.
        last = nextTicket_ - 1;
    }
    Wait(last);
}

bool BackgroundWorker::IsFinished(Ticket ticket) const {
    // The acquire pairs with the release stores of finishedUpTo_: a caller that sees a job
    // finished also sees what the job wrote.
    return finishedUpTo_.load(std::memory_order_acquire) >= ticket;
}

void BackgroundWorker::Stop() {
    std::vector<Job> dropped;  // destroyed outside the lock: what a job holds may call back
    Job current;
    {
        std::lock_guard lock(mutex_);
        SHATTER_ASSERT(!inStep_, "a background job must not stop its own worker");
        // Set under mutex_ so that RunThread cannot test it, find it false and fall asleep after
        // the notify below has passed.
        stopping_ = true;
        dropped.swap(jobs_);
        head_ = 0;
        current = std::move(current_);
        hasCurrent_ = false;
        finishedUpTo_.store(nextTicket_ - 1, std::memory_order_release);
    }
    wake_.notify_all();
    finished_.notify_all();
#if SHATTER_THREADS
    // Not joinable in MainThread mode or after an earlier Stop(), so a repeated call skips the
    // join.
    if (thread_.joinable()) {
        thread_.join();
    }
#endif
}

bool BackgroundWorker::RunOneStep() {
    {
        std::lock_guard lock(mutex_);
        // A job of steps stays in current_ between calls; the next one is taken only once it is
        // done, which keeps jobs from interleaving.
        if (!hasCurrent_) {
            if (head_ == jobs_.size()) {
                return false;
            }
            current_ = std::move(jobs_[head_]);
            PopFront();
            hasCurrent_ = true;
        }
    }
    // Outside the lock: a step may submit more work.
    inStep_ = true;
    bool done = true;
    if (current_.once) {
        current_.once();
    } else {
        done = current_.steps();
    }
    inStep_ = false;
    if (done) {
        // Read before the reset below, which clears the ticket along with the job.
        const Ticket ticket = current_.ticket;
        current_ = {};  // what the job holds goes before it counts as finished
        hasCurrent_ = false;
        std::lock_guard lock(mutex_);
        Finish(ticket);
    }
    return true;
}

// Call with mutex_ held, after moving the front job out. Only the index advances, so nothing
// shifts; once the last job is taken, clear() empties the vector but keeps its capacity for the
// next pushes.
void BackgroundWorker::PopFront() {
    ++head_;
    if (head_ == jobs_.size()) {
        jobs_.clear();
        head_ = 0;
    }
}

void BackgroundWorker::Finish(Ticket ticket) {
    // Never lowers the number. If Stop() stored 5 while job 2 was running, the late Finish(2)
    // leaves it at 5.
    if (finishedUpTo_.load(std::memory_order_relaxed) < ticket) {
        finishedUpTo_.store(ticket, std::memory_order_release);
    }
}

#if SHATTER_THREADS
void BackgroundWorker::RunThread() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping too, so a job queued before the thread got here
        // is not missed.
        wake_.wait(lock, [&] { return stopping_ || head_ != jobs_.size(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_[head_]);
        PopFront();
        lock.unlock();
        if (job.once) {
            job.once();
        } else {
            // Runs unlocked, so submissions do not wait for the job; the atomic stopping_ is read
            // between steps to leave a long job early.
            while (!job.steps() && !stopping_) {
            }
        }
        const Ticket ticket = job.ticket;
        job = {};  // what the job holds goes before it counts as finished
        lock.lock();
        Finish(ticket);
        finished_.notify_all();
    }
}
#endif

int BackgroundWorker::RunSlices(std::chrono::microseconds budget) {
    SliceRound& round = Round();
    if (round.workers.empty()) {
        return 0;
    }
    SHATTER_ASSERT(!round.running, "RunSlices is not reentrant");
    round.running = true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    int steps = 0;
    // One worker with three steps and another with one: the rounds run 2, 1, 1 and 0 steps, the
    // empty round ends the loop and 4 is returned.
    for (bool any = true; any;) {
        any = false;
        for (BackgroundWorker* worker : round.workers) {
            if (worker->RunOneStep()) {
                ++steps;
                any = true;
            }
        }
        // Checked after a whole round only, so even a zero budget gives each worker with work its
        // step; the last round may run past the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    round.running = false;
    return steps;
}

}  // namespace engine
