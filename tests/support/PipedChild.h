#pragma once
// A child process for crash and soak tests: started with one pipe back to the test, killed
// or signalled at the test's moment, its bytes collected while the test waits. Whoever owns
// it parses what arrives through the reader it was given. Owned by the test, one per run.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace shatter::test {

class PipedChild {
public:
    using Clock = std::chrono::steady_clock;
    /// Takes what it can parse from the front of the bytes read so far and erases it.
    using Reader = std::function<void(std::string& unread)>;
    /// A file the child gets on one of its descriptors instead of the test's.
    struct Redirect {
        int fd;
        std::string path;
        int flags;  ///< open(2) flags; files are created 0644
    };

    /// Starts argv[0] with argv; the pipe's write end is the child's descriptor `pipeFd`.
    /// blockStops: the child starts with SIGINT and SIGTERM blocked, so that one sent before
    /// its handlers exist waits for them (the game unblocks them once it handles them).
    PipedChild(const std::vector<std::string>& argv, int pipeFd, Reader reader,
               const std::vector<Redirect>& redirects = {}, bool blockStops = false)
        : reader_(std::move(reader)) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            spawnError_ = errno;
            return;
        }
        readEnd_ = fds[0];
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], pipeFd);
        for (const Redirect& redirect : redirects) {
            posix_spawn_file_actions_addopen(&actions, redirect.fd, redirect.path.c_str(),
                                             redirect.flags, 0644);
        }
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (blockStops) {
            sigset_t stops;
            sigemptyset(&stops);
            sigaddset(&stops, SIGINT);
            sigaddset(&stops, SIGTERM);
            posix_spawnattr_setsigmask(&attributes, &stops);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        }
        spawnError_ = ::posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (spawnError_ != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~PipedChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (readEnd_ >= 0) {
            ::close(readEnd_);
        }
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool Running() const { return pid_ > 0; }
    /// The child's process id, -1 once it has been waited for.
    pid_t Pid() const { return pid_; }
    /// Why the child did not start (an errno value), 0 when it did.
    int SpawnError() const { return spawnError_; }

    /// Collects bytes until `until` or until `done()` holds. False if the child closed its end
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

    /// SIGKILL, then reads everything written before death. Returns the wait status.
    int KillAndDrain() { return SignalAndWait(SIGKILL); }

    /// Sends `signal`, then reads everything until the child ends. Returns the wait status.
    int SignalAndWait(int signal) {
        ::kill(pid_, signal);
        return Wait();
    }

    /// Reads everything until the child ends; returns the wait status.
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
        unread_.append(buffer, static_cast<size_t>(n));
        reader_(unread_);
        return true;
    }

    Reader reader_;
    pid_t pid_ = -1;
    int readEnd_ = -1;
    int spawnError_ = 0;
    std::string unread_;  // bytes the reader has not taken yet, such as a split record
};

}  // namespace shatter::test
