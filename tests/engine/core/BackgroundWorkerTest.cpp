// Background work on a thread of its own and in main-thread steps: the same contract.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWorker.h"

namespace engine {
namespace {

using Mode = BackgroundWorker::Mode;

// What the jobs did, in order; written by the worker, read by the test after a wait.
class Journal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// A job of `count` steps, each journalled as name + its number.
BackgroundWorker::Step Steps(Journal& journal, std::string name, int count) {
    return [&journal, name = std::move(name), count, done = 0]() mutable {
        journal.Add(name + std::to_string(++done));
        return done == count;
    };
}

class BackgroundWorkerModes : public ::testing::TestWithParam<Mode> {};

TEST_P(BackgroundWorkerModes, JobsRunInSubmissionOrderAndAWaitReturnsWithTheJobDone) {
    Journal journal;
    BackgroundWorker worker("test", GetParam());
    const auto first = worker.Submit([&] { journal.Add("a"); });
    const auto stepped = worker.SubmitSteps(Steps(journal, "s", 3));
    const auto last = worker.Submit([&] { journal.Add("z"); });
    EXPECT_LT(first, stepped);
    EXPECT_LT(stepped, last);

    worker.Wait(stepped);
    EXPECT_TRUE(worker.IsFinished(first));
    EXPECT_TRUE(worker.IsFinished(stepped));
    const std::vector<std::string> upToStepped{"a", "s1", "s2", "s3"};
    if (GetParam() == Mode::MainThread) {
        // The wait ran exactly what it waited for.
        EXPECT_FALSE(worker.IsFinished(last));
        EXPECT_EQ(journal.Entries(), upToStepped);
    }
    worker.WaitIdle();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"a", "s1", "s2", "s3", "z"}));
}

TEST_P(BackgroundWorkerModes, AStepMaySubmitMoreWork) {
    Journal journal;
    BackgroundWorker worker("test", GetParam());
    worker.Submit([&] {
        journal.Add("outer");
        worker.Submit([&] { journal.Add("inner"); });
    });
    // The inner job is queued before the outer one finishes, so a wait for the queue seen
    // after the outer one covers it.
    worker.WaitIdle();
    worker.WaitIdle();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"outer", "inner"}));
}

TEST_P(BackgroundWorkerModes, StopDropsWhatHasNotStartedAndEndsASteppedJobBetweenSteps) {
    Journal journal;
    std::atomic<int> steps{0};
    BackgroundWorker worker("test", GetParam());
    const auto endless = worker.SubmitSteps([&] {
        ++steps;
        std::this_thread::yield();
        return false;
    });
    const auto queued = worker.Submit([&] { journal.Add("never"); });
    if (GetParam() == Mode::MainThread) {
        EXPECT_EQ(BackgroundWorker::RunSlices(std::chrono::microseconds(0)), 1);
    } else {
        while (steps == 0) {
            std::this_thread::yield();
        }
    }
    worker.Stop();
    const int stepsAtStop = steps;
    EXPECT_GE(stepsAtStop, 1);
    EXPECT_TRUE(worker.IsFinished(endless));
    EXPECT_TRUE(worker.IsFinished(queued));
    worker.Wait(queued);  // returns at once

    const auto late = worker.Submit([&] { journal.Add("late"); });
    EXPECT_TRUE(worker.IsFinished(late));
    worker.WaitIdle();
    BackgroundWorker::RunSlices(std::chrono::microseconds(0));
    EXPECT_EQ(steps, stepsAtStop) << "no step after Stop";
    EXPECT_TRUE(journal.Entries().empty());
}

TEST_P(BackgroundWorkerModes, JobsRunOnTheWorkersThreadOrOnTheMainThread) {
    BackgroundWorker worker("test", GetParam());
    std::thread::id ranOn;
    worker.Submit([&] { ranOn = std::this_thread::get_id(); });
    worker.WaitIdle();
    if (GetParam() == Mode::Thread) {
        EXPECT_NE(ranOn, std::this_thread::get_id());
    } else {
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
}

// A build without threads has the main-thread mode only.
std::vector<Mode> Modes() {
    if (SHATTER_THREADS) {
        return {Mode::Thread, Mode::MainThread};
    }
    return {Mode::MainThread};
}

INSTANTIATE_TEST_SUITE_P(BothModes, BackgroundWorkerModes, ::testing::ValuesIn(Modes()),
                         [](const ::testing::TestParamInfo<Mode>& param) {
                             return param.param == Mode::Thread ? "Thread" : "MainThread";
                         });

TEST(BackgroundWorker, WithoutThreadsNothingRunsUntilTheFrameGivesItSlices) {
    Journal journal;
    BackgroundWorker a("a", Mode::MainThread);
    BackgroundWorker b("b", Mode::MainThread);
    a.SubmitSteps(Steps(journal, "a", 3));
    b.SubmitSteps(Steps(journal, "b", 1));
    b.Submit([&] { journal.Add("b-once"); });
    EXPECT_TRUE(journal.Entries().empty());

    // A budget already spent still gives each worker with work one step.
    EXPECT_EQ(BackgroundWorker::RunSlices(std::chrono::microseconds(0)), 2);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"a1", "b1"}));
    // The rest, in turns, when time allows.
    EXPECT_EQ(BackgroundWorker::RunSlices(std::chrono::seconds(60)), 3);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"a1", "b1", "a2", "b-once", "a3"}));
    EXPECT_EQ(BackgroundWorker::RunSlices(std::chrono::seconds(60)), 0);
}

}  // namespace
}  // namespace engine
