#pragma once
// The settings store's writer: takes encoded snapshots from the main thread and makes the
// newest one durable on disk, keeping the previous file as a backup. The writes run on a
// background worker: its own thread on the desktop, main-thread steps at the end of a frame
// in builds without threads. Owned by SettingsStore.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/BackgroundWorker.h"

namespace engine {

class SettingsWriter {
public:
    /// `file` is the settings file; `<file>.tmp` and `<file>.bak` are made beside it.
    explicit SettingsWriter(std::filesystem::path file);
    /// Writes a snapshot still waiting (on the main thread without threads), then stops.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    /// Lets writes begin. `mainFileIsGood`: the file on disk loaded cleanly, so it may become
    /// the backup; when false the first write keeps the existing backup instead.
    void Start(bool mainFileIsGood);

    /// Hands over an encoded, unsealed image numbered `sequence` (increasing). A snapshot that
    /// is still waiting is dropped for it: only the newest is ever written. `image` gets back a
    /// spare buffer so its capacity is reused. Never waits on the disk.
    void Submit(std::vector<std::uint8_t>& image, std::uint64_t sequence);

    /// Blocks until the snapshot `sequence` (or a newer one) was written or failed to be;
    /// without threads the write runs here.
    void WaitUntilDone(std::uint64_t sequence);

    /// Durable writes completed since construction.
    std::uint64_t DurableWrites() const { return durableWrites_.load(std::memory_order_acquire); }
    /// Duration of the last durable write (temp file, syncs, renames), in microseconds.
    std::int64_t LastWriteMicros() const {
        return lastWriteMicros_.load(std::memory_order_acquire);
    }
    /// Sequence number of the newest snapshot written or failed to be; 0 before the first.
    std::uint64_t DoneSequence() const { return doneSequence_.load(std::memory_order_acquire); }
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

    /// The worker's job: writes the newest snapshot waiting, if any.
    void WriteNewest();
    bool WriteDurably(std::vector<std::uint8_t>& image);
    bool WriteTemp(const std::vector<std::uint8_t>& image);
    void KeepBackup();
    bool Fail(Failure kind, const std::filesystem::path& path, int error);

    const std::filesystem::path file_;
    const std::filesystem::path temp_;
    const std::filesystem::path backup_;
    const std::filesystem::path folder_;

    std::mutex mutex_;
    std::vector<std::uint8_t> pending_;  // guarded by mutex_
    std::uint64_t pendingSequence_ = 0;  // guarded by mutex_; 0 when nothing waits
    bool writeQueued_ = false;  // guarded by mutex_: a job that will take pending_ is queued

    // The worker's only (set before Start lets the first job be queued).
    std::vector<std::uint8_t> writing_;
    bool mainFileIsGood_ = false;
    unsigned loggedFailures_ = 0;  // one bit per Failure, so each kind is logged once

    std::atomic<std::uint64_t> durableWrites_{0};
    std::atomic<std::int64_t> lastWriteMicros_{0};
    std::atomic<std::uint64_t> durableSequence_{0};
    std::atomic<std::uint64_t> doneSequence_{0};  // newest snapshot written or failed

    bool started_ = false;                        // main thread
    BackgroundWorker worker_{"settings writer"};  // last: stopped before the rest goes
};

}  // namespace engine
