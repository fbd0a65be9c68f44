#pragma once
// Keeps a settings file that crashes the game at start from crashing every start after it.
// While armed (from loading the file until the first frame has run) a crash signal marks
// `<file>.starting`; the next start sees the mark and sets the file aside as `<file>.corrupt`
// before loading. A process killed from outside (SIGKILL, power loss) leaves no mark, so a
// good file is never set aside for it. Owned by the SettingsStore; one armed guard at a time.

#include <filesystem>

namespace engine {

class StartGuard {
public:
    /// When the last armed start with `file` crashed: moves the file (or, when it is missing,
    /// its backup `<file>.bak`, which that start then loaded) to `<file>.corrupt`, replacing
    /// an older one, and logs one warning. Returns whether anything was set aside.
    static bool SetAsideAfterCrash(const std::filesystem::path& file);

    StartGuard() = default;
    /// Disarms.
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    /// Creates the unmarked `<file>.starting` and catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and
    /// SIGABRT: each marks it and is then handled as before. A marker that cannot be created
    /// leaves the start unguarded (one warning).
    void Arm(const std::filesystem::path& file);
    /// The start went well: puts the signal handlers back and removes the marker. No-op when
    /// not armed.
    void Disarm();
    bool Armed() const { return !marker_.empty(); }

private:
    std::filesystem::path marker_;  // empty when not armed
};

}  // namespace engine
