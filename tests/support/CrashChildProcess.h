#pragma once
// The settings crash test's handle on one StoreCrashChild process: starts it with its reports
// piped back, collects them while waiting, and kills it. Owned by the test, one per kill.

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/PipedChild.h"

namespace engine::test {

class CrashChildProcess {
public:
    using Clock = shatter::test::PipedChild::Clock;
    static constexpr std::uint64_t kStarted = 1;
    static constexpr std::uint64_t kDurable = 2;

    /// What the child reported before it died; frame values, 0 for none.
    struct Reports {
        int firstStarted = 0;
        int lastStarted = 0;
        int lastDurable = 0;
    };

    /// Starts `program` on the settings `file`, its frames numbered from `firstValue`.
    CrashChildProcess(const std::string& program, const std::filesystem::path& file, int firstValue)
        : child_({program, file.string(), std::to_string(firstValue)}, STDOUT_FILENO,
                 [this](std::string& unread) { TakeReports(unread); }) {}

    bool Running() const { return child_.Running(); }
    /// Why the child did not start (an errno value), 0 when it did.
    int SpawnError() const { return child_.SpawnError(); }
    const Reports& Seen() const { return reports_; }

    /// Collects reports until `until` or until `done()` holds. False if the child closed its
    /// end first (it died on its own).
    template <class Done>
    bool ReadUntil(Clock::time_point until, Done done) {
        return child_.ReadUntil(until, done);
    }
    /// SIGKILL, then reads every report written before death. Returns the wait status.
    int KillAndDrain() { return child_.KillAndDrain(); }

private:
    // Each report is two 64-bit words: its kind and a frame value.
    void TakeReports(std::string& unread) {
        std::size_t used = 0;
        for (; unread.size() - used >= 16; used += 16) {
            std::uint64_t record[2];
            std::memcpy(record, unread.data() + used, sizeof record);
            const int value = static_cast<int>(record[1]);
            if (record[0] == kStarted) {
                reports_.firstStarted = reports_.firstStarted == 0 ? value : reports_.firstStarted;
                reports_.lastStarted = value;
            } else if (record[0] == kDurable) {
                reports_.lastDurable = value;
            }
        }
        unread.erase(0, used);
    }

    Reports reports_;
    shatter::test::PipedChild child_;  // last: its reader writes reports_
};

}  // namespace engine::test
