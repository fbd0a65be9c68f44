#pragma once
// The game's durable key-value store for progress and options. Owned by the app; used from
// the main thread only, while its writer thread saves each changed frame in the background.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingsValue.h"
#include "engine/store/SettingsWriter.h"
#include "engine/store/StartGuard.h"

namespace engine {

class SettingsStore {
public:
    using ValueType = SettingsValueType;

    /// One stored key as Entries() lists it; the fields of other types are zero / empty.
    struct Entry {
        std::string key;
        ValueType type;
        int intValue;
        float floatValue;
        std::string stringValue;
    };

    /// Guarded: the game's own start, where a file that crashes the start must not crash the
    /// next one too (see StartGuard); tools and tests that only read or write use Unguarded.
    enum class Start { Unguarded, Guarded };

    /// Loads `file` at once; a damaged file falls back to `<file>.bak`, then to an empty store
    /// (one warning is logged). A missing file is a first run: empty, silent. Creates the
    /// parent folder when missing and starts the writer thread. Guarded: guards this start,
    /// loading included, until the first EndFrame or Flush (see StartGuard for what follows
    /// a crashed start).
    explicit SettingsStore(std::filesystem::path file, Start start = Start::Unguarded);
    /// Flush(), then stops the writer thread.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The value of `key`, or 0 / 0.0f / "" when the key is missing or holds another type.
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    /// Stores a value, replacing any value of another type. Setting the value a key already
    /// holds (floats compared bit for bit) changes nothing. A key over 64 KiB, a string over
    /// 1 MiB, or a store that would outgrow 100,000 keys or a 16 MiB file is refused with an
    /// error line, so that whatever is saved can be loaded again.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    /// No-op for a missing key.
    void DeleteKey(std::string_view key);
    /// No-op for an empty store.
    void DeleteAll();

    /// Every key in byte order of the keys (for --dump-settings and tests).
    std::vector<Entry> Entries() const;
    std::size_t Size() const { return values_.size(); }
    const std::filesystem::path& File() const { return file_; }

    /// Called by the frame loop at the end of every frame: when the frame changed anything, its
    /// state goes to the writer as one snapshot (all of the frame's changes or none reach the
    /// disk). Never waits on the disk. The first one ends a guarded start. When the newest
    /// state failed to be written (a full disk), it is handed over again every kRetrySeconds,
    /// so it lands once the disk has room without waiting for the next change.
    void EndFrame();
    static constexpr double kRetrySeconds = 1.0;
    /// Hands off any change and blocks until it is durable or its write failed (used at quit).
    /// Retries once when the newest state failed to be written earlier. Ends a guarded start
    /// (an orderly quit before the first frame is no crash).
    void Flush();

    /// Durable writes completed by the writer thread. Any thread.
    std::uint64_t DurableWrites() const { return writer_.DurableWrites(); }
    /// How long the writer's last durable write took (write, syncs, renames), in microseconds.
    std::int64_t LastFlushMicros() const { return writer_.LastWriteMicros(); }
    /// Sequence number of the newest snapshot on disk; 0 before the first. Any thread.
    std::uint64_t DurableSequence() const { return writer_.DurableSequence(); }
    /// Sequence number of the newest snapshot handed to the writer (1, 2, ... one per changed
    /// frame); compare with DurableSequence(). Main thread.
    std::uint64_t SnapshotSequence() const { return snapshotSequence_; }

private:
    bool Load();
    void SetBits(std::string_view key, ValueType type, std::uint32_t bits);
    bool Admit(SettingsMap::iterator slot, std::string_view key, ValueType type,
               std::size_t textBytes);
    void HandOff();
    void RetryFailedWrite();

    const std::filesystem::path file_;
    SettingsMap values_;
    std::size_t entryBytes_ = 0;  // SettingsCodec::EntryBytes summed over values_
    bool dirty_ = false;          // changed since the last hand-off
    std::uint64_t snapshotSequence_ = 0;
    std::vector<std::uint8_t> frameImage_;  // encode buffer, capacity reused frame to frame
    std::chrono::steady_clock::time_point retryAt_{};  // next retry of a failed write; {}: none
    StartGuard startGuard_;
    SettingsWriter writer_;  // last: its thread stops before the rest goes
};

}  // namespace engine
