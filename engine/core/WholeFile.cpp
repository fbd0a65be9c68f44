// Whole-file reads of outside data: non-blocking open, regular-file check, size-bound buffer.

#include "engine/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/core.h>

namespace engine {

WholeFile::Contents WholeFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                  Kinds kinds) {
    Contents result;
    const auto fail = [&result](Status status, int error) {
        result.status = status;
        result.error = error;
        result.text.clear();
        return std::move(result);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno == ENOENT ? Status::Missing : Status::Failed, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Status::Failed, error);
    }
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && (kinds == Kinds::RegularOnly || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return fail(Status::NotRegular, 0);
    }
    if (regular && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(Status::TooLarge, 0);
    }
    if (!regular) {
        // A pipe is read as it comes: wait for its writer like any reader would.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }

    // Read to the end rather than trusting st_size (the file may grow), but never past the
    // limit: one byte beyond it shows the file is too large.
    std::string& text = result.text;
    text.resize(regular ? static_cast<std::size_t>(info.st_size) + 1
                        : std::min<std::size_t>(maxBytes + 1, 64 * 1024));
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) {
                ::close(fd);
                return fail(Status::TooLarge, 0);
            }
            text.resize(std::min(text.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return fail(Status::Failed, error);
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    result.status = Status::Read;
    return result;
}

std::string WholeFile::Problem(const Contents& result, std::size_t maxBytes) {
    switch (result.status) {
        case Status::Read:
            return "was read";
        case Status::Missing:
            return "cannot be opened (no such file)";
        case Status::NotRegular:
            return "is not a regular file";
        case Status::TooLarge:
            return fmt::format("is larger than {} bytes", maxBytes);
        case Status::Failed:
            break;
    }
    return fmt::format("cannot be read ({})", std::system_category().message(result.error));
}

}  // namespace engine
