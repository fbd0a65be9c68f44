#pragma once
// Opens the files a program keeps in its own data folder so that nothing placed there can
// redirect a write: no open follows a symbolic link, and a link where one of our files should
// be is removed and replaced by a real file instead. The folder itself may be a link. Static
// helpers for whoever writes there; any thread.

#include <filesystem>

namespace engine {

class OwnedFile {
public:
    /// Creates `path` anew for writing (O_WRONLY | O_CLOEXEC | `extraFlags`, mode 0644): any
    /// entry of that name (a stale temporary, a link) is removed first, and the create is
    /// exclusive, so a file someone slips in meanwhile is never written. A file descriptor,
    /// or -1 with errno set.
    static int CreateFresh(const std::filesystem::path& path, int extraFlags = 0);

    /// Opens `path` with `flags` | O_CREAT | O_NOFOLLOW | O_CLOEXEC (mode 0644), for files kept
    /// from run to run. A link in its place is removed first and a file made instead. A file
    /// descriptor, or -1 with errno set.
    static int OpenOrCreate(const std::filesystem::path& path, int flags);
};

}  // namespace engine
