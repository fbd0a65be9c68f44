// Link-proof opens of the files in a data folder.

#include "engine/core/OwnedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

int OwnedFile::CreateFresh(const std::filesystem::path& path, int extraFlags) {
    // A folder of that name is not removed (unlink refuses it) and the create then fails.
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | extraFlags,
                  0644);
}

int OwnedFile::OpenOrCreate(const std::filesystem::path& path, int flags) {
    const int all = flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), all, 0644);
    struct stat info {};
    if (fd < 0 && errno == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return -1;
        }
        fd = ::open(path.c_str(), all, 0644);
    }
    return fd;
}

}  // namespace engine
