// The settings crash test's victim: plays frames against a store until the test kills it.
// Usage: store_crash_child <settings file> <first frame value>
// Reports to stdout as 16-byte records {kind, value}: kind 1 before frame `value` is set,
// kind 2 once frame `value` is durable. Each record is one write, so a kill never splits one.

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/BackgroundWorker.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/CrashChildProcess.h"
#include "tests/support/CrashFrame.h"

namespace {

using engine::test::CrashChildProcess;
constexpr int kLastFrame = 1 << 24;  // the frame pattern's floats are exact below this

void Report(std::uint64_t kind, std::uint64_t value) {
    const std::uint64_t record[2] = {kind, value};
    if (::write(STDOUT_FILENO, record, sizeof record) != sizeof record) {
        std::_Exit(2);  // the test is gone
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 64;
    }
    const int first = std::atoi(argv[2]);
    engine::SettingsStore store(argv[1]);
    // Frame value of each snapshot, by sequence number (every frame changes the store).
    std::vector<int> frameOfSnapshot(1, 0);
    std::uint64_t reported = 0;
    for (int value = first; value < kLastFrame; ++value) {
        Report(CrashChildProcess::kStarted, static_cast<std::uint64_t>(value));
        engine::test::CrashFrame::Write(store, value);
        store.EndFrame();
        engine::BackgroundWorker::RunSlices();  // the frame loop's last step, without threads
        frameOfSnapshot.push_back(value);
        if (store.SnapshotSequence() + 1 != frameOfSnapshot.size()) {
            return 4;  // a frame without a snapshot: the reports would be wrong
        }
        const std::uint64_t durable = store.DurableSequence();
        if (durable > reported) {
            Report(CrashChildProcess::kDurable,
                   static_cast<std::uint64_t>(frameOfSnapshot[durable]));
            reported = durable;
        }
        // A short frame: the writer is kept busy, and kills land in all phases of a write.
        const timespec frameTime{0, 100'000};
        ::nanosleep(&frameTime, nullptr);
    }
    return 3;
}
