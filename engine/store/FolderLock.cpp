// The data folder's lock file and its flock.

#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/core.h>

#include "engine/core/OwnedFile.h"

namespace engine {

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Result<FolderLock::Outcome> FolderLock::Take(const std::filesystem::path& folder,
                                             const char* fileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / fileName;
    // A file replaced under the name between the open and the lock (a link being swapped for
    // a file by another start) is not the one others lock: open and lock again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = OwnedFile::OpenOrCreate(path, O_RDWR);
        if (fd < 0) {
            return Error{fmt::format("{} cannot be made ({})", path.string(),
                                     std::system_category().message(errno))};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            ::close(fd);
            if (lockError == EWOULDBLOCK) {
                return Outcome::Busy;
            }
            return Error{fmt::format("{} cannot be locked ({})", path.string(),
                                     std::system_category().message(lockError))};
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            return Outcome::Locked;
        }
        ::close(fd);
    }
    return Error{fmt::format("{} keeps being replaced", path.string())};
}

}  // namespace engine
