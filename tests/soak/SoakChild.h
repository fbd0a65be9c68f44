#pragma once
// The soak tests' handle on one soak_player process: starts it on a data folder with its
// journal piped back, collects the journal's lines while waiting, and kills it or waits for
// its end. Owned by the test, one per run of the player.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace soak::test {

class SoakChild {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kJournalFd = 3;

    /// Starts soak_player on `dataDir` for `frames` frames (negative: until killed), its log
    /// lines (and any sanitizer report) going to `logFile`.
    SoakChild(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
              int64_t frames, uint64_t seed) {
        const std::string program = std::string(SHATTER_BIN_DIR) + "/soak_player";
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            spawnError_ = errno;
            return;
        }
        readEnd_ = fds[0];
        const std::string dirArg = dataDir.string();
        const std::string framesArg = std::to_string(frames);
        const std::string seedArg = std::to_string(seed);
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dirArg.c_str()),
                              const_cast<char*>(framesArg.c_str()),
                              const_cast<char*>(seedArg.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kJournalFd);
        // The game logs to standard error; its errors also reach the journal.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        spawnError_ = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        if (spawnError_ != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~SoakChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (readEnd_ >= 0) {
            ::close(readEnd_);
        }
    }
    SoakChild(const SoakChild&) = delete;
    SoakChild& operator=(const SoakChild&) = delete;

    bool Running() const { return pid_ > 0; }
    /// Why the child did not start (an errno value), 0 when it did.
    int SpawnError() const { return spawnError_; }
    /// The whole journal lines read so far.
    const std::vector<std::string>& Lines() const { return lines_; }

    /// Collects lines until `until` or until `done()` holds. False if the child closed its end
    /// first (it ended).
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

    /// SIGKILL, then reads every line written before death. Returns the wait status.
    int KillAndDrain() {
        ::kill(pid_, SIGKILL);
        return Wait();
    }

    /// Reads every line until the child ends; returns the wait status.
    int Wait() {
        while (ReadSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    // False at end of file or on an error other than an interruption.
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n <= 0) {
            return n < 0 && errno == EINTR;
        }
        partial_.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
    int spawnError_ = 0;
    std::vector<std::string> lines_;
    std::string partial_;  // a line split across reads
};

}  // namespace soak::test
