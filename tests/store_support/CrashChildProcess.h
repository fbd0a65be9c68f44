#pragma once
// The settings crash test's handle on one StoreCrashChild process: starts it with its reports
// piped back, collects them while waiting, and kills it. Owned by the test, one per kill.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace engine::test {

class CrashChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kStarted = 1;
    static constexpr std::uint64_t kDurable = 2;

    /// What the child reported before it died; frame values, 0 for none.
    struct Reports {
        int firstStarted = 0;
        int lastStarted = 0;
        int lastDurable = 0;
    };

    /// Starts `program` on the settings `file`, its frames numbered from `firstValue`.
    CrashChildProcess(const std::string& program, const std::filesystem::path& file,
                      int firstValue) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            spawnError_ = errno;
            return;
        }
        readEnd_ = fds[0];
        const std::string fileArg = file.string();
        const std::string valueArg = std::to_string(firstValue);
        char* const argv[] = {const_cast<char*>(program.c_str()),
                              const_cast<char*>(fileArg.c_str()),
                              const_cast<char*>(valueArg.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        spawnError_ = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        if (spawnError_ != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~CrashChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (readEnd_ >= 0) {
            ::close(readEnd_);
        }
    }
    CrashChildProcess(const CrashChildProcess&) = delete;
    CrashChildProcess& operator=(const CrashChildProcess&) = delete;

    bool Running() const { return pid_ > 0; }
    /// Why the child did not start (an errno value), 0 when it did.
    int SpawnError() const { return spawnError_; }
    const Reports& Seen() const { return reports_; }

    /// Collects reports until `until` or until `done()` holds. False if the child closed its
    /// end first (it died on its own).
    template <class Done>
    bool ReadUntil(Clock::time_point until, Done done) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now());
            if (left.count() <= 0 || done()) {
                return true;
            }
            pollfd p{readEnd_, POLLIN, 0};
            const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                                static_cast<long>(left.count() % 1'000'000'000)};
            if (::ppoll(&p, 1, &wait, nullptr) > 0 && !ReadSome()) {
                return false;
            }
        }
    }

    /// SIGKILL, then reads every report written before death. Returns the wait status.
    int KillAndDrain() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
        return status;
    }

private:
    // False at end of file or on an error other than an interruption.
    bool ReadSome() {
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n <= 0) {
            return n < 0 && errno == EINTR;
        }
        partial_.insert(partial_.end(), buffer, buffer + n);
        std::size_t used = 0;
        for (; partial_.size() - used >= 16; used += 16) {
            std::uint64_t record[2];
            std::memcpy(record, partial_.data() + used, sizeof record);
            const int value = static_cast<int>(record[1]);
            if (record[0] == kStarted) {
                reports_.firstStarted = reports_.firstStarted == 0 ? value : reports_.firstStarted;
                reports_.lastStarted = value;
            } else if (record[0] == kDurable) {
                reports_.lastDurable = value;
            }
        }
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(used));
        return true;
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
    int spawnError_ = 0;
    Reports reports_;
    std::vector<std::uint8_t> partial_;  // a record split across reads
};

}  // namespace engine::test
