#pragma once
// An exclusive lock on a data folder, so that a second process never writes its stale state
// over the first one's progress: flock on a lock file in the folder, held until destruction
// (or the process's end, however it ends). The lock file itself stays. Owned by whoever runs
// on the folder (the game's run, a command that writes a key); main thread.
//
// Which commands lock: every one that may write (the game, `--set`). Reading (`--dump-settings`,
// the soak test's checker) takes no lock and works while the game runs.

#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

class FolderLock {
public:
    enum class Outcome {
        Locked,  ///< this process holds the folder
        Busy     ///< another process holds it
    };

    FolderLock() = default;
    /// Lets go of the lock.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Locks `<folder>/<fileName>`, making the folder and the file when missing (a link in
    /// the file's place is replaced). Never waits. Fails, saying why, when no lock file could
    /// be made or locked (a read-only folder): there is nothing to hold.
    Result<Outcome> Take(const std::filesystem::path& folder, const char* fileName);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
