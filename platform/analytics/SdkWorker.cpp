/*
 * Runs queued jobs one at a time, in order, on a thread that starts with the object. Run queues
 * under the mutex and wakes Loop, which runs each job with the mutex released. WaitIdle sleeps
 * until the queue is empty and no job is running, so a job that called it would wait for itself.
 */
#include "platform/analytics/SdkWorker.h"

namespace platform {

// thread_ is the last member declared, so Loop starts once the mutex, queue and flags exist.
SdkWorker::SdkWorker() : thread_([this] { Loop(); }) {}

SdkWorker::~SdkWorker() {
    Stop();
}

void SdkWorker::Run(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SdkWorker::Deliver(engine::MainThreadQueue& queue, double dueRealTime,
                        engine::MainThreadQueue::Callback callback) {
    Run([&queue, dueRealTime, callback = std::move(callback)]() mutable {
        queue.PostAt(dueRealTime, std::move(callback));
    });
}

void SdkWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SdkWorker::OnShutdown() {
    WaitIdle();
    Stop();
}

void SdkWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SdkWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            break;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        // Frees what the job captured before the worker counts as idle, and outside the lock, in
        // case a destructor calls Run.
        job = nullptr;
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform
