#pragma once
// The settings store's writer thread: takes encoded snapshots from the main thread and makes
// the newest one durable on disk, keeping the previous file as a backup. Owned by SettingsStore.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SettingsWriter {
public:
    /// `file` is the settings file; `<file>.tmp` and `<file>.bak` are made beside it.
    explicit SettingsWriter(std::filesystem::path file);
    /// Writes a snapshot still waiting, then stops the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    /// Starts the thread. `mainFileIsGood`: the file on disk loaded cleanly, so it may become
    /// the backup; when false the first write keeps the existing backup instead.
    void Start(bool mainFileIsGood);

    /// Hands over an encoded, unsealed image numbered `sequence` (increasing). A snapshot that
    /// is still waiting is dropped for it: only the newest is ever written. `image` gets back a
    /// spare buffer so its capacity is reused. Never waits on the disk.
    void Submit(std::vector<std::uint8_t>& image, std::uint64_t sequence);

    /// Blocks until the snapshot `sequence` (or a newer one) was written or failed to be.
    void WaitUntilDone(std::uint64_t sequence);

    /// Durable writes completed since construction.
    std::uint64_t DurableWrites() const { return durableWrites_.load(std::memory_order_acquire); }
    /// Duration of the last durable write (temp file, syncs, renames), in microseconds.
    std::int64_t LastWriteMicros() const {
        return lastWriteMicros_.load(std::memory_order_acquire);
    }
    /// Sequence number of the newest snapshot that is durable; 0 before the first.
    std::uint64_t DurableSequence() const {
        return durableSequence_.load(std::memory_order_acquire);
    }

private:
    enum class Failure : unsigned {
        Folder,
        OpenTemp,
        WriteTemp,
        SyncTemp,
        Backup,
        Replace,
        SyncFolder
    };

    void Run();
    bool WriteDurably(std::vector<std::uint8_t>& image);
    bool WriteTemp(const std::vector<std::uint8_t>& image);
    void KeepBackup();
    bool Fail(Failure kind, const std::filesystem::path& path, int error);

    const std::filesystem::path file_;
    const std::filesystem::path temp_;
    const std::filesystem::path backup_;
    const std::filesystem::path folder_;

    std::mutex mutex_;
    std::condition_variable wake_;       // a snapshot arrived or the thread must stop
    std::condition_variable done_;       // a snapshot was written or failed
    std::vector<std::uint8_t> pending_;  // guarded by mutex_
    std::uint64_t pendingSequence_ = 0;  // guarded by mutex_; 0 when nothing waits
    std::uint64_t doneSequence_ = 0;     // guarded by mutex_
    bool stopping_ = false;              // guarded by mutex_

    // Writer thread only (set before the thread starts).
    std::vector<std::uint8_t> writing_;
    bool mainFileIsGood_ = false;
    unsigned loggedFailures_ = 0;  // one bit per Failure, so each kind is logged once

    std::atomic<std::uint64_t> durableWrites_{0};
    std::atomic<std::int64_t> lastWriteMicros_{0};
    std::atomic<std::uint64_t> durableSequence_{0};

    std::thread thread_;  // last: started after everything above exists
};

}  // namespace engine
