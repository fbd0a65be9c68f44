/*
 * Runs queued jobs on one thread, each waiting for its ticket's turn in the shared order. Submit,
 * WaitIdle and Stop meet that thread under one mutex, with one condition for new work and one for
 * idleness. The mutex is free while a job runs, so more can be submitted meanwhile.
 */
#include "platform/sim/SdkWorker.h"

namespace platform {

SdkWorker::SdkWorker(PostingOrder& order) : order_(order), thread_([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
    Stop();
}

void SdkWorker::Submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    // The ticket is taken under this worker's lock, so its queue stays in ticket order.
    jobs_.push_back({order_.Take(), std::move(job)});
    wake_.notify_one();
}

void SdkWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return stopping_ || (jobs_.empty() && !busy_); });
}

void SdkWorker::Stop() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) {
            return;
        }
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    idle_.notify_all();
    for (const Job& job : dropped) {
        // Dropped tickets count as done, so workers sharing the order do not wait for jobs that
        // will not run.
        order_.Done(job.ticket);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (order_.WaitTurn(job.ticket)) {
            job.run();
        }
        order_.Done(job.ticket);
        // Destroys the job's captures outside the lock and before WaitIdle can see the worker as
        // idle.
        job.run = nullptr;
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace platform
