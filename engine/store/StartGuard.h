#pragma once
// Keeps a settings file that crashes the game at start from crashing every start after it,
// without ever losing progress to a crash the file did not cause. Owned by the SettingsStore;
// one armed guard at a time.
//
// While armed (from before the settings are read until the first frame has ended, or an
// orderly quit) the guard keeps a record in `<file>.starting`: what this start is doing and
// what the starts before it found. A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// a stack overflow included: the handler runs on a stack of its own) adds a crash mark to it.
// A start that goes well removes the record; a kill from outside (SIGKILL, power loss) leaves
// it without a mark, and the next start repeats the same step. The next start reads it:
//
//   crashed while reading a file     The file is blamed at once (the crash was inside reading
//                                    it): it is set aside, and loading falls back as for a
//                                    damaged file.
//   crashed after loading file F     Not evidence yet (a broken asset crashes the same way).
//                                    F is loaded again; `strikes` counts such starts in a row
//                                    with the same F (same checksum).
//   two strikes                      A trial: F is skipped in memory (the backup is loaded, or
//                                    defaults) while F stays untouched on disk.
//     the trial goes well            F is blamed and set aside, then the start goes on.
//     the trial crashes too          With the backup also good and not yet skipped, the next
//                                    trial skips both (defaults); both go well or are cleared
//                                    together. Crashing with no file at all clears them: the
//                                    settings are not the cause, and every later start of this
//                                    crash loop loads F again. When the real cause goes away,
//                                    the newest progress is there.
//
// A crashed start writes nothing, so a crash loop never changes the files it is judging. A
// set-aside file is kept as `<file>.corrupt-<crc32>` (its content's checksum): a later one
// never overwrites or deletes it, and the same content is kept once, so crash loops cannot
// fill the disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class StartGuard {
public:
    /// Which file a start is reading (for the record, so a crash inside it is blamed on it).
    enum class Reading { Main, Backup };

    StartGuard() = default;
    /// Disarms (an orderly end).
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    /// Reads what the last guarded start with `file` left, sets aside a file that crashed it
    /// while being read, decides this start's step, then arms: a fresh `<file>.starting` and
    /// the crash handlers. A marker that cannot be created leaves the start unguarded (one
    /// warning).
    void Arm(const std::filesystem::path& file);

    /// How many of the good files (main, then backup) this start skips: 0 as usual, 1 or 2 in
    /// a trial.
    int SkipGoodFiles() const { return record_.skip; }
    /// `bytes` of the file `which` were read and are about to be decoded.
    void StartReading(Reading which, std::span<const std::uint8_t> bytes);
    /// The good file at `path` is skipped by this trial.
    void Skipped(const std::filesystem::path& path);
    /// Loading is over: `goodFiles` of main and backup were good; `loaded` is the file the
    /// values came from (nullopt for defaults).
    void Loaded(int goodFiles, std::optional<Reading> loaded);

    /// The start went well (the first frame ended, or an orderly quit): sets aside the files a
    /// trial skipped, removes the record and puts the signal handling back. No-op when not
    /// armed.
    void Disarm();
    bool Armed() const { return !marker_.empty(); }

    /// The content checksum a set-aside copy is named by.
    static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);

private:
    enum class Phase : int { ReadingMain = 0, ReadingBackup = 1, Started = 2 };
    struct Record {
        Phase phase = Phase::ReadingMain;
        std::uint32_t reading = 0;  // checksum of the file being read
        int strikes = 0;            // crashed starts in a row after loading `suspect`
        int skip = 0;               // good files this start skips
        int good = 0;               // good files this start found
        std::uint32_t suspect = 0;  // checksum of the file loaded; 0 for defaults
        bool cleared = false;       // the files were shown not to cause the crash
    };

    void Decide();
    void Write();
    /// Sets `path` aside under its content's name (one warning names both).
    void SetAside(const std::filesystem::path& path, const char* why);

    std::filesystem::path file_;
    std::filesystem::path marker_;  // empty when not armed
    Record record_;
    std::uint32_t mainChecksum_ = 0;  // of the files read by this start
    std::uint32_t backupChecksum_ = 0;
    std::vector<std::filesystem::path> skipped_;  // blamed if this trial goes well
};

}  // namespace engine
