// The start guard's marker file and the crash signal handlers that mark it.

#include "engine/store/StartGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr char kCrashMark[] = "crashed\n";

// Read by the signal handler, so plain globals set only while no handler of ours is installed.
int gMarkerFd = -1;
std::array<struct sigaction, kCrashSignals.size()> gPrevious{};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Async-signal-safe: marks the file, puts the previous handling back and lets it run (a fault
// repeats on return; a raised signal is delivered again once the handler returns).
void OnCrashSignal(int signal) {
    const ssize_t written = ::write(gMarkerFd, kCrashMark, sizeof kCrashMark - 1);
    (void)written;  // nothing more can be done inside a crash
    ::fsync(gMarkerFd);
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal) {
            ::sigaction(signal, &gPrevious[i], nullptr);
        }
    }
    ::raise(signal);
}

bool MarkedAsCrashed(const std::filesystem::path& marker) {
    // A pipe or a link under the name is never a mark of ours (and never blocks the start).
    const WholeFile::Result read = WholeFile::Read(marker, sizeof kCrashMark);
    return read.status == WholeFile::Status::Read && read.text == kCrashMark;
}

}  // namespace

bool StartGuard::SetAsideAfterCrash(const std::filesystem::path& file) {
    const std::filesystem::path marker = WithSuffix(file, ".starting");
    if (!MarkedAsCrashed(marker)) {
        return false;
    }
    std::error_code ec;
    std::filesystem::remove(marker, ec);
    const std::filesystem::path corrupt = WithSuffix(file, ".corrupt");
    const std::filesystem::path backup = WithSuffix(file, ".bak");
    const std::filesystem::path& suspect = std::filesystem::exists(file, ec) ? file : backup;
    if (!std::filesystem::exists(suspect, ec)) {
        return false;  // the crashed start ran on defaults: there is nothing to blame
    }
    std::filesystem::rename(suspect, corrupt, ec);
    if (ec) {
        Log::WarningF("settings: the last start crashed, but {} cannot be set aside ({})",
                      suspect.string(), ec.message());
        return false;
    }
    Log::WarningF("settings: the last start crashed after loading {}; it is kept as {}",
                  suspect.string(), corrupt.string());
    return true;
}

StartGuard::~StartGuard() {
    Disarm();
}

void StartGuard::Arm(const std::filesystem::path& file) {
    SHATTER_ASSERT(gMarkerFd < 0, "only one settings store guards a start at a time");
    const std::filesystem::path marker = WithSuffix(file, ".starting");
    const int fd = OwnedFile::CreateFresh(marker);
    if (fd < 0) {
        Log::WarningF("settings: {} cannot be created ({}); this start is not guarded",
                      marker.string(), std::strerror(errno));
        return;
    }
    gMarkerFd = fd;
    marker_ = marker;
    struct sigaction action {};
    action.sa_handler = &OnCrashSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &action, &gPrevious[i]);
    }
}

void StartGuard::Disarm() {
    if (!Armed()) {
        return;
    }
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &gPrevious[i], nullptr);
    }
    ::close(gMarkerFd);
    gMarkerFd = -1;
    ::unlink(marker_.c_str());
    marker_.clear();
}

}  // namespace engine
