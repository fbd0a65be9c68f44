#pragma once
// One line of background work: jobs run one after another, in the order they were submitted,
// away from the frame. Owned by whoever submits (the settings writer, the clip library, the
// texture bakery, the simulated SDKs); submitted to and waited on from the main thread.
//
// Two ways to run, one contract:
//  - Thread: the worker has a thread of its own and runs each job to its end there (desktop).
//  - MainThread: no thread at all. The frame loop runs the jobs' steps on the main thread at
//    the end of each frame, within a time budget (RunSlices); a wait runs the steps it waits
//    for on the caller. Builds without threads (the web page on a plain host) run only so.
// A job is either one call or a series of steps, each a bounded piece of the work, so that a
// long job (a minute of music) is spread over frames instead of blocking one. Results go back
// to the game through the main-thread queue, with their due times, or through the owner's own
// hand-off; either way they are released by the main thread, so both modes show the game the
// same thing at the same frame. Nothing ever joins a thread in MainThread mode.
//
// The mode: MainThread when built with SHATTER_THREADS off, or when the environment has
// SHATTER_BACKGROUND_WORK=main-thread (the test suite's second run); Thread otherwise.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Set for every target by the build (the SHATTER_THREADS option).
#ifndef SHATTER_THREADS
#define SHATTER_THREADS 1
#endif
#if SHATTER_THREADS
#include <thread>
#endif

namespace engine {

class BackgroundWorker {
public:
    enum class Mode { Thread, MainThread };
    /// One bounded piece of a job; returns true once the job is finished.
    using Step = std::function<bool()>;
    using Ticket = std::uint64_t;

    /// Default time the frame loop gives the MainThread steps of one frame.
    static constexpr std::chrono::microseconds kFrameBudget{4000};

    /// The process's mode (fixed at the first call).
    static Mode DefaultMode();

    /// `name` appears in logs and thread lists. A Thread worker starts its thread here.
    explicit BackgroundWorker(std::string name, Mode mode = DefaultMode());
    /// Stop().
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    /// Main thread: queues a job of one call; its ticket (increasing from 1). Ignored after
    /// Stop() (the ticket counts as finished).
    Ticket Submit(std::function<void()> job);
    /// Main thread: queues a job run as steps until one returns true. Stop() may leave it
    /// between two steps.
    Ticket SubmitSteps(Step step);

    /// Main thread: returns once the job `ticket`, and so every job before it, has finished
    /// or was dropped by Stop(). Thread: blocks. MainThread: runs their steps now.
    void Wait(Ticket ticket);
    /// Wait() for every job submitted so far.
    void WaitIdle();
    /// Any thread: the job has finished or was dropped.
    bool IsFinished(Ticket ticket) const;

    /// Drops the jobs not started; the running one stops after its current step. A Thread
    /// worker's thread is joined. Idempotent; later submissions are ignored.
    void Stop();

    const std::string& Name() const { return name_; }

    /// Main thread, once a frame: runs steps of every MainThread worker's jobs, each worker
    /// with work getting one step in turn, until none has work or `budget` has passed. Every
    /// worker with work gets at least one step. Returns the steps run (0 with no MainThread
    /// worker, as on the desktop).
    static int RunSlices(std::chrono::microseconds budget = kFrameBudget);

private:
    struct Job {
        Ticket ticket;
        std::function<void()> once;  // a job of one call, or
        Step steps;                  // a job of steps
    };

    Ticket Queue(Job job);
    void PopFront();
    /// MainThread: one step of the running job, else of the next. False when there was none.
    bool RunOneStep();
    void Finish(Ticket ticket);
#if SHATTER_THREADS
    void RunThread();
#endif

    const std::string name_;
    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // Thread: a job arrived or the worker must stop
    std::condition_variable finished_;  // Thread: a job finished
    std::vector<Job> jobs_;             // guarded by mutex_; jobs_[head_] is the next to run
    std::size_t head_ = 0;              // guarded by mutex_
    Ticket nextTicket_ = 1;             // guarded by mutex_
    std::atomic<Ticket> finishedUpTo_{0};
    std::atomic<bool> stopping_{false};
    Job current_;              // MainThread: the job between its steps
    bool hasCurrent_ = false;  // MainThread
    bool inStep_ = false;      // MainThread: a step is running (no waits from inside one)
#if SHATTER_THREADS
    std::thread thread_;  // last: starts once everything above exists
#endif
};

}  // namespace engine
