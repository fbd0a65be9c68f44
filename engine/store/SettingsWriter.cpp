// The settings store's writer and its crash-safe file replacement.

#include "engine/store/SettingsWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"
#include "engine/store/SettingsCodec.h"

namespace engine {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

SettingsWriter::SettingsWriter(std::filesystem::path file)
    : file_(std::move(file)),
      temp_(WithSuffix(file_, ".tmp")),
      backup_(WithSuffix(file_, ".bak")),
      folder_(FolderOf(file_)) {}

SettingsWriter::~SettingsWriter() {
    worker_.WaitIdle();
}

void SettingsWriter::Start(bool mainFileIsGood) {
    SHATTER_ASSERT(!started_, "SettingsWriter::Start is called once");
    mainFileIsGood_ = mainFileIsGood;
    started_ = true;
    std::lock_guard lock(mutex_);
    if (pendingSequence_ != 0) {
        writeQueued_ = true;
        worker_.Submit([this] { WriteNewest(); });
    }
}

void SettingsWriter::Submit(std::vector<std::uint8_t>& image, std::uint64_t sequence) {
    std::lock_guard lock(mutex_);
    image.swap(pending_);
    pendingSequence_ = sequence;
    // One job at most waits: it takes whichever snapshot is newest when it runs.
    if (started_ && !writeQueued_) {
        writeQueued_ = true;
        worker_.Submit([this] { WriteNewest(); });
    }
}

void SettingsWriter::WaitUntilDone(std::uint64_t sequence) {
    SHATTER_ASSERT(started_, "SettingsWriter::Start must come first");
    // Every snapshot handed over so far has a write job queued or done.
    worker_.WaitIdle();
    SHATTER_ASSERT(doneSequence_.load(std::memory_order_acquire) >= sequence,
                   "WaitUntilDone waits for a snapshot that was handed over");
}

void SettingsWriter::WriteNewest() {
    std::uint64_t sequence;
    {
        std::lock_guard lock(mutex_);
        writeQueued_ = false;
        if (pendingSequence_ == 0) {
            return;
        }
        writing_.swap(pending_);
        sequence = pendingSequence_;
        pendingSequence_ = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    if (WriteDurably(writing_)) {
        const auto took = std::chrono::steady_clock::now() - start;
        lastWriteMicros_.store(std::chrono::duration_cast<std::chrono::microseconds>(took).count(),
                               std::memory_order_release);
        durableSequence_.store(sequence, std::memory_order_release);
        durableWrites_.fetch_add(1, std::memory_order_acq_rel);
    }
    doneSequence_.store(sequence, std::memory_order_release);
}

// Order matters for a crash at any instant: the new image is complete and synced under the
// temporary name before anything else moves, the old file gets a second name as the backup,
// and a single rename swaps the new image in. The main name therefore always holds a whole
// file, the old one or the new one.
bool SettingsWriter::WriteDurably(std::vector<std::uint8_t>& image) {
    SettingsCodec::Seal(image);
    if (!WriteTemp(image)) {
        return false;
    }
    if (mainFileIsGood_) {
        KeepBackup();
    }
    if (::rename(temp_.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_.c_str());
        return Fail(Failure::Replace, file_, error);
    }
    mainFileIsGood_ = true;

    // The rename is only durable once the folder entry is.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return Fail(Failure::SyncFolder, folder_, errno);
    }
    const bool synced = ::fsync(folder) == 0;
    const int error = errno;
    ::close(folder);
    return synced || Fail(Failure::SyncFolder, folder_, error);
}

bool SettingsWriter::WriteTemp(const std::vector<std::uint8_t>& image) {
    // Made anew each time: a link planted under the temporary name is replaced, not followed.
    int fd = OwnedFile::CreateFresh(temp_);
    if (fd < 0 && errno == ENOENT) {
        // The folder is missing (first run, or removed while the game runs).
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            return Fail(Failure::Folder, folder_, ec.value());
        }
        fd = OwnedFile::CreateFresh(temp_);
    }
    if (fd < 0) {
        return Fail(Failure::OpenTemp, temp_, errno);
    }

    // On failure the partial file goes: on a full disk its space is what the next try needs.
    auto abandon = [&](Failure kind, int error) {
        ::close(fd);
        ::unlink(temp_.c_str());
        return Fail(kind, temp_, error);
    };
    const std::uint8_t* data = image.data();
    std::size_t left = image.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(Failure::WriteTemp, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return abandon(Failure::SyncTemp, errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp_.c_str());
        return Fail(Failure::WriteTemp, temp_, error);
    }
    return true;
}

// The backup is a second name for the current file, made before the new image replaces it.
void SettingsWriter::KeepBackup() {
    if (::unlink(backup_.c_str()) != 0 && errno != ENOENT) {
        Fail(Failure::Backup, backup_, errno);
        return;
    }
    if (::link(file_.c_str(), backup_.c_str()) == 0 || errno == ENOENT) {
        return;
    }
    // A file system without hard links: move the file aside instead. Until the rename that
    // follows, only the backup exists, and loading falls back to it.
    if (::rename(file_.c_str(), backup_.c_str()) != 0) {
        Fail(Failure::Backup, backup_, errno);
    }
}

bool SettingsWriter::Fail(Failure kind, const std::filesystem::path& path, int error) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if ((loggedFailures_ & bit) == 0) {
        loggedFailures_ |= bit;
        static constexpr const char* kWhat[] = {
            "create the folder", "create",  "write",          "sync",
            "keep the backup",   "replace", "sync the folder"};
        Log::ErrorF(
            "settings: cannot {} {} ({}); settings stay in memory until a later write works",
            kWhat[static_cast<unsigned>(kind)], path.string(),
            std::system_category().message(error));
    }
    return false;
}

}  // namespace engine
