// The game's durable key-value store: in-memory map on the main thread, loading with fallback
// to the backup, and the hand-off of changed frames to the writer thread.

#include "engine/store/SettingsStore.h"

#include <optional>

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/store/SettingsCodec.h"

namespace engine {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "values are stored as 32-bit patterns");

namespace {

struct FileRead {
    enum class Status { Good, Missing, Bad };
    Status status = Status::Missing;
    std::string problem;  // when Bad: "is corrupt (bad checksum)", "cannot be read (...)"
    SettingsMap values;
};

// The guard hears of the bytes before they are decoded, so a crash inside decoding is blamed
// on this file.
FileRead ReadSettingsFile(const std::filesystem::path& path, StartGuard& guard,
                          StartGuard::Reading which) {
    FileRead read;
    // Regular files only, opened without blocking: a pipe or device in its place is one
    // warning and the fallback, never a hang.
    const WholeFile::Contents file = WholeFile::Read(path, SettingsCodec::kMaxFileBytes);
    switch (file.status) {
        case WholeFile::Status::Read:
            break;
        case WholeFile::Status::Missing:
            return read;
        case WholeFile::Status::TooLarge:
            read.status = FileRead::Status::Bad;
            read.problem = "is corrupt (too large)";
            return read;
        case WholeFile::Status::NotRegular:
        case WholeFile::Status::Failed:
            read.status = FileRead::Status::Bad;
            read.problem = WholeFile::Problem(file, SettingsCodec::kMaxFileBytes);
            return read;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.text.data());
    guard.StartReading(which, std::span(bytes, file.text.size()));
    SettingsCodec::Decoded decoded = SettingsCodec::Decode(std::span(bytes, file.text.size()));
    if (!decoded.error.empty()) {
        read.status = FileRead::Status::Bad;
        read.problem = fmt::format("is corrupt ({})", decoded.error);
        return read;
    }
    read.status = FileRead::Status::Good;
    read.values = std::move(decoded.values);
    return read;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Start start)
    : file_(std::move(file)), writer_(file_) {
    if (file_.has_parent_path()) {
        // A failure here shows up, logged, at the first write.
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    if (start == Start::Guarded) {
        startGuard_.Arm(file_);
    }
    writer_.Start(Load());
}

SettingsStore::~SettingsStore() {
    Flush();
}

// Returns whether the main file was good and loaded, i.e. may become the backup at the next
// write. A trial of the start guard leaves out the first good file, or both.
bool SettingsStore::Load() {
    using Reading = StartGuard::Reading;
    std::filesystem::path backupPath = file_;
    backupPath += ".bak";
    int skip = startGuard_.SkipGoodFiles();
    int good = 0;
    // A good file the trial leaves out reads as one that is not there for this start.
    const auto leaveOut = [&](FileRead& read, const std::filesystem::path& path) {
        if (read.status != FileRead::Status::Good) {
            return;
        }
        ++good;
        if (skip > 0) {
            --skip;
            startGuard_.Skipped(path);
            read.status = FileRead::Status::Bad;
            read.problem = "is left out of this start by the crash guard";
        }
    };
    std::optional<Reading> loaded;
    FileRead main = ReadSettingsFile(file_, startGuard_, Reading::Main);
    leaveOut(main, file_);
    if (main.status == FileRead::Status::Good) {
        values_ = std::move(main.values);
        loaded = Reading::Main;
    } else {
        FileRead backup = ReadSettingsFile(backupPath, startGuard_, Reading::Backup);
        leaveOut(backup, backupPath);
        const std::string problem =
            main.status == FileRead::Status::Missing ? "is missing" : main.problem;
        switch (backup.status) {
            case FileRead::Status::Good:
                values_ = std::move(backup.values);
                loaded = Reading::Backup;
                Log::WarningF("settings: {} {}; loaded the backup {}", file_.string(), problem,
                              backupPath.string());
                break;
            case FileRead::Status::Missing:
                // Neither file: a first run, nothing to report.
                if (main.status != FileRead::Status::Missing) {
                    Log::WarningF("settings: {} {}; there is no backup, starting with defaults",
                                  file_.string(), problem);
                }
                break;
            case FileRead::Status::Bad:
                Log::WarningF("settings: {} {}, and the backup {} {}; starting with defaults",
                              file_.string(), problem, backupPath.string(), backup.problem);
                break;
        }
    }
    startGuard_.Loaded(good, loaded);
    for (const auto& [key, value] : values_) {
        entryBytes_ += SettingsCodec::EntryBytes(key, value);
    }
    return loaded == Reading::Main;
}

int SettingsStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type != ValueType::Int) {
        return 0;
    }
    return static_cast<int>(it->second.bits);
}

float SettingsStore::GetFloat(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type != ValueType::Float) {
        return 0.0f;
    }
    return BitCast<float>(it->second.bits);
}

std::string SettingsStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type != ValueType::String) {
        return {};
    }
    return it->second.text;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    SetBits(key, ValueType::Int, static_cast<std::uint32_t>(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    SetBits(key, ValueType::Float, BitCast<std::uint32_t>(value));
}

void SettingsStore::SetBits(std::string_view key, ValueType type, std::uint32_t bits) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == type && it->second.bits == bits) {
        return;
    }
    if (!Admit(it, key, type, 0)) {
        return;
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), SettingsValue{type, bits, {}});
    } else {
        it->second.type = type;
        it->second.bits = bits;
        it->second.text.clear();
    }
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == ValueType::String && it->second.text == value) {
        return;
    }
    if (!Admit(it, key, ValueType::String, value.size())) {
        return;
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), SettingsValue{ValueType::String, 0, std::string(value)});
    } else {
        it->second.type = ValueType::String;
        it->second.bits = 0;
        it->second.text.assign(value);  // keeps the capacity when it fits
    }
}

// Checks a change against the file limits and books its size; the caller then makes it.
bool SettingsStore::Admit(SettingsMap::iterator slot, std::string_view key, ValueType type,
                          std::size_t textBytes) {
    const bool isNew = slot == values_.end();
    const std::size_t bytes = entryBytes_ + SettingsCodec::EntryBytes(key.size(), type, textBytes) -
                              (isNew ? 0 : SettingsCodec::EntryBytes(key, slot->second));
    const char* refusal = nullptr;
    if (key.size() > SettingsCodec::kMaxKeyBytes) {
        refusal = "the key is over 64 KiB";
    } else if (textBytes > SettingsCodec::kMaxStringBytes) {
        refusal = "the string is over 1 MiB";
    } else if (isNew && values_.size() >= SettingsCodec::kMaxEntries) {
        refusal = "the store holds 100,000 keys";
    } else if (SettingsCodec::kEmptyImageBytes + bytes > SettingsCodec::kMaxFileBytes) {
        refusal = "the file would outgrow 16 MiB";
    }
    if (refusal != nullptr) {
        Log::ErrorF("settings: not storing {:?} ({}-byte key, {}-byte value): {}",
                    key.substr(0, 40), key.size(), textBytes, refusal);
        return false;
    }
    entryBytes_ = bytes;
    dirty_ = true;
    return true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    entryBytes_ -= SettingsCodec::EntryBytes(key, it->second);
    values_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) {
        return;
    }
    values_.clear();
    entryBytes_ = 0;
    dirty_ = true;
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry& e = entries.emplace_back(Entry{key, value.type, 0, 0.0f, {}});
        switch (value.type) {
            case ValueType::Int:
                e.intValue = static_cast<int>(value.bits);
                break;
            case ValueType::Float:
                e.floatValue = BitCast<float>(value.bits);
                break;
            case ValueType::String:
                e.stringValue = value.text;
                break;
        }
    }
    return entries;
}

void SettingsStore::EndFrame() {
    startGuard_.Disarm();
    if (dirty_) {
        HandOff();
    } else {
        RetryFailedWrite();
    }
}

void SettingsStore::RetryFailedWrite() {
    const bool failed = snapshotSequence_ != 0 && writer_.DoneSequence() >= snapshotSequence_ &&
                        writer_.DurableSequence() < snapshotSequence_;
    if (!failed) {
        retryAt_ = {};
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kRetrySeconds));
    if (retryAt_ == std::chrono::steady_clock::time_point{}) {
        retryAt_ = now + interval;  // the failure was just seen
    } else if (now >= retryAt_) {
        retryAt_ = now + interval;
        HandOff();
    }
}

void SettingsStore::Flush() {
    startGuard_.Disarm();  // an orderly end of the start, before anything is written
    if (dirty_) {
        HandOff();
    }
    if (snapshotSequence_ == 0) {
        return;
    }
    writer_.WaitUntilDone(snapshotSequence_);
    if (writer_.DurableSequence() < snapshotSequence_) {
        HandOff();
        writer_.WaitUntilDone(snapshotSequence_);
    }
}

// The main thread's whole share of saving: encode into a reused buffer and swap it into the
// writer's mailbox. A store of 100 keys is a few KiB, well under a microsecond to encode.
void SettingsStore::HandOff() {
    SettingsCodec::Encode(values_, entryBytes_, frameImage_);
    writer_.Submit(frameImage_, ++snapshotSequence_);
    dirty_ = false;
}

}  // namespace engine
