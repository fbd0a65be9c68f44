// The start guard's record file, its decisions from one start to the next, and the crash
// signal handlers that mark the record.

#include "engine/store/StartGuard.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/core.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The record is one line at the start of the file; the handler adds the mark at a fixed
// offset after it, so neither ever moves the other.
constexpr std::size_t kRecordBytes = 128;
constexpr char kCrashMark[] = "crashed\n";
constexpr std::size_t kMarkerBytes = kRecordBytes + sizeof kCrashMark - 1;
// Starts in a row that crashed after loading the same file before a trial without it.
constexpr int kStrikesBeforeTrial = 2;

// Read by the signal handler, so plain globals set only while no handler of ours is installed.
int gMarkerFd = -1;
std::array<struct sigaction, kCrashSignals.size()> gPrevious{};
#ifndef __EMSCRIPTEN__
// The crash handler's own stack: a stack overflow leaves none to run on.
constexpr std::size_t kAltStackBytes = 64 * 1024;
alignas(16) std::array<char, kAltStackBytes> gAltStack;
stack_t gPreviousAltStack{};
#endif

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Async-signal-safe: marks the record, puts the previous handling back and lets it run (a
// fault repeats on return; a raised signal is delivered again once the handler returns).
void OnCrashSignal(int signal) {
    const ssize_t written =
        ::pwrite(gMarkerFd, kCrashMark, sizeof kCrashMark - 1, static_cast<off_t>(kRecordBytes));
    (void)written;  // nothing more can be done inside a crash
    ::fsync(gMarkerFd);
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal) {
            ::sigaction(signal, &gPrevious[i], nullptr);
        }
    }
    ::raise(signal);
}

}  // namespace

std::uint32_t StartGuard::Checksum(std::span<const std::uint8_t> bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; settings files are far smaller.
    crc = ::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

StartGuard::~StartGuard() {
    Disarm();
}

void StartGuard::Arm(const std::filesystem::path& file) {
    SHATTER_ASSERT(gMarkerFd < 0, "only one settings store guards a start at a time");
    file_ = file;
    const std::filesystem::path marker = WithSuffix(file, ".starting");
    marker_ = marker;
    Decide();
    marker_.clear();

    const int fd = OwnedFile::CreateFresh(marker);
    if (fd < 0) {
        Log::WarningF("settings: {} cannot be created ({}); this start is not guarded",
                      marker.string(), std::strerror(errno));
        return;
    }
    gMarkerFd = fd;
    marker_ = marker;
    Write();

#ifndef __EMSCRIPTEN__
    // The browser has no signal stacks (a fault there ends the page's run, leaving the marker).
    stack_t altStack{};
    altStack.ss_sp = gAltStack.data();
    altStack.ss_size = gAltStack.size();
    ::sigaltstack(&altStack, &gPreviousAltStack);
#endif
    struct sigaction action {};
    action.sa_handler = &OnCrashSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &action, &gPrevious[i]);
    }
}

// The step of this start, from the record the last one left (see the header's table).
void StartGuard::Decide() {
    // A pipe or a link under the name is never a record of ours (and never blocks the start).
    const WholeFile::Contents read = WholeFile::Read(marker_, kMarkerBytes);
    ::unlink(marker_.c_str());
    Record last;
    int phase = 0;
    int cleared = 0;
    if (read.status != WholeFile::Status::Read ||
        std::sscanf(read.text.c_str(),
                    "phase %d reading %x strikes %d skip %d good %d suspect %x "
                    "cleared %d",
                    &phase, &last.reading, &last.strikes, &last.skip, &last.good, &last.suspect,
                    &cleared) != 7 ||
        phase < 0 || phase > 2 || last.strikes < 0 || last.skip < 0 || last.skip > 2) {
        record_ = {};  // none (the last start went well), or not one of ours
        return;
    }
    last.phase = static_cast<Phase>(phase);
    last.cleared = cleared != 0;
    const bool crashed = read.text.size() == kMarkerBytes &&
                         read.text.compare(kRecordBytes, std::string::npos, kCrashMark) == 0;
    record_ = last;
    record_.phase = Phase::ReadingMain;
    if (!crashed) {
        return;  // killed from outside: no evidence either way, the same step again
    }
    switch (last.phase) {
        case Phase::ReadingMain:
        case Phase::ReadingBackup: {
            const bool main = last.phase == Phase::ReadingMain;
            const std::filesystem::path path = main ? file_ : WithSuffix(file_, ".bak");
            const WholeFile::Contents suspect = WholeFile::Read(path, 64u << 20);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(suspect.text.data());
            if (suspect.status == WholeFile::Status::Read &&
                Checksum({bytes, suspect.text.size()}) == last.reading) {
                SetAside(path, "the last start crashed while reading it");
            }
            record_ = {};
            return;
        }
        case Phase::Started:
            break;
    }
    if (last.cleared || (last.skip == 0 && last.suspect == 0)) {
        // The settings are not the cause, or the crashed start had none to blame.
        Log::WarningF(
            "settings: the last start crashed after loading its settings; the "
            "settings were shown not to cause it, so {} is loaded as it is",
            file_.string());
        return;
    }
    if (last.skip > 0) {
        if (last.skip < last.good) {
            record_.skip = last.skip + 1;
            Log::WarningF(
                "settings: the last start crashed without {} too; this start also "
                "leaves out the backup (both stay untouched)",
                file_.string());
        } else {
            record_.skip = 0;
            record_.cleared = true;
            Log::WarningF(
                "settings: the last start crashed with no settings at all, so they are "
                "not the cause; {} is loaded again",
                file_.string());
        }
        return;
    }
    record_.strikes = last.strikes + 1;
    if (record_.strikes < kStrikesBeforeTrial) {
        Log::WarningF(
            "settings: the last start crashed after loading {}; it is loaded again "
            "(another crash with it tries a start without it)",
            file_.string());
        return;
    }
    record_.skip = 1;
    Log::WarningF(
        "settings: {} starts in a row crashed after loading the same settings; this "
        "start tries without them, leaving {} untouched",
        record_.strikes, file_.string());
}

void StartGuard::StartReading(Reading which, std::span<const std::uint8_t> bytes) {
    if (!Armed()) {
        return;
    }
    const std::uint32_t crc = Checksum(bytes);
    (which == Reading::Main ? mainChecksum_ : backupChecksum_) = crc;
    record_.phase = which == Reading::Main ? Phase::ReadingMain : Phase::ReadingBackup;
    record_.reading = crc;
    Write();
}

void StartGuard::Skipped(const std::filesystem::path& path) {
    if (Armed()) {
        skipped_.push_back(path);
    }
}

void StartGuard::Loaded(int goodFiles, std::optional<Reading> loaded) {
    if (!Armed()) {
        return;
    }
    const std::uint32_t suspect = !loaded                    ? 0
                                  : *loaded == Reading::Main ? mainChecksum_
                                                             : backupChecksum_;
    if (record_.skip == 0 && suspect != record_.suspect) {
        record_.strikes = 0;  // another file than the one that crashed: start counting again
    }
    record_.phase = Phase::Started;
    record_.good = goodFiles;
    record_.suspect = suspect;
    Write();
}

void StartGuard::Disarm() {
    if (!Armed()) {
        return;
    }
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &gPrevious[i], nullptr);
    }
#ifndef __EMSCRIPTEN__
    ::sigaltstack(&gPreviousAltStack, nullptr);
#endif
    ::close(gMarkerFd);
    gMarkerFd = -1;
    // The trial went well: what it left out is to blame.
    for (const std::filesystem::path& path : skipped_) {
        SetAside(path, "a start without it went well after crashed starts with it");
    }
    skipped_.clear();
    ::unlink(marker_.c_str());
    marker_.clear();
}

void StartGuard::Write() {
    char line[kRecordBytes + 1];
    std::memset(line, ' ', sizeof line);
    const int n =
        std::snprintf(line, sizeof line,
                      "phase %d reading %08x strikes %d skip %d good %d suspect %08x "
                      "cleared %d",
                      static_cast<int>(record_.phase), record_.reading, record_.strikes,
                      record_.skip, record_.good, record_.suspect, record_.cleared ? 1 : 0);
    line[n] = ' ';
    line[kRecordBytes - 1] = '\n';
    const ssize_t written = ::pwrite(gMarkerFd, line, kRecordBytes, 0);
    (void)written;  // an unwritten record reads as none: the start is merely unguarded
}

void StartGuard::SetAside(const std::filesystem::path& path, const char* why) {
    const WholeFile::Contents read = WholeFile::Read(path, 64u << 20);
    if (read.status != WholeFile::Status::Read) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.text.data());
    const std::filesystem::path kept =
        WithSuffix(file_, fmt::format(".corrupt-{:08x}", Checksum({bytes, read.text.size()})));
    std::error_code ec;
    if (std::filesystem::exists(kept, ec)) {
        // The same content was set aside before: it is kept once.
        std::filesystem::remove(path, ec);
    } else {
        std::filesystem::rename(path, kept, ec);
    }
    if (ec) {
        Log::WarningF("settings: {} cannot be set aside ({}); {}", path.string(), ec.message(),
                      why);
        return;
    }
    Log::WarningF("settings: {}: {}; it is kept as {}", path.string(), why, kept.string());
}

}  // namespace engine
