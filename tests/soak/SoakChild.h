#pragma once
// The soak tests' handle on one soak_player process: starts it on a data folder with its
// journal piped back, collects the journal's lines while waiting, and kills it or waits for
// its end. Owned by the test, one per run of the player.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PipedChild.h"

namespace soak::test {

class SoakChild {
public:
    using Clock = shatter::test::PipedChild::Clock;
    static constexpr int kJournalFd = 3;

    /// Starts soak_player on `dataDir` for `frames` frames (negative: until killed), its log
    /// lines (and any sanitizer report) going to `logFile`.
    SoakChild(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
              int64_t frames, uint64_t seed)
        : child_(
              {std::string(SHATTER_BIN_DIR) + "/soak_player", dataDir.string(),
               std::to_string(frames), std::to_string(seed)},
              kJournalFd, [this](std::string& unread) { TakeLines(unread); },
              // The game logs to standard error; its errors also reach the journal.
              {{STDOUT_FILENO, "/dev/null", O_WRONLY},
               {STDERR_FILENO, logFile.string(), O_WRONLY | O_CREAT | O_TRUNC}},
              /*blockStops=*/true) {}

    bool Running() const { return child_.Running(); }
    /// Why the child did not start (an errno value), 0 when it did.
    int SpawnError() const { return child_.SpawnError(); }
    /// The whole journal lines read so far.
    const std::vector<std::string>& Lines() const { return lines_; }

    /// Collects lines until `until` or until `done()` holds. False if the child closed its end
    /// first (it ended).
    template <class Done>
    bool ReadUntil(Clock::time_point until, Done done) {
        return child_.ReadUntil(until, done);
    }
    /// SIGKILL, then reads every line written before death. Returns the wait status.
    int KillAndDrain() { return child_.KillAndDrain(); }
    /// Sends `signal`, then reads every line until the child ends. Returns the wait status.
    int SignalAndWait(int signal) { return child_.SignalAndWait(signal); }
    /// Reads every line until the child ends; returns the wait status.
    int Wait() { return child_.Wait(); }

private:
    void TakeLines(std::string& unread) {
        for (size_t end; (end = unread.find('\n')) != std::string::npos;) {
            lines_.push_back(unread.substr(0, end));
            unread.erase(0, end + 1);
        }
    }

    std::vector<std::string> lines_;
    shatter::test::PipedChild child_;  // last: its reader writes lines_
};

}  // namespace soak::test
