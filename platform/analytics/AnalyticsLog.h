#pragma once
// The file the analytics stand-ins send their events to: JSON lines, one object per event,
// appended and handed to the kernel at once so that a crash of the game loses no event
// already logged. A file that cannot be written never stops the game: one line is logged
// and the events are dropped. In the web build each event also goes to the browser's
// console. Owned by the app; shared by the analytics stand-ins. Main thread only.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/analytics/AnalyticsRecord.h"

namespace platform {

class AnalyticsLog {
public:
    /// The log's name inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// The path that writes to standard output instead of a file.
    static constexpr const char* kStdoutPath = "-";

    /// Where the path came from. In the game's own data folder (`Own`) a link where the log
    /// should be is replaced by a file, never followed; a path the player gave (`Given`, such
    /// as /dev/stdout) is opened as it is.
    enum class Place { Given, Own };

    /// Opens `path` for appending (creating it and its folder when missing), or standard
    /// output for "-". A failure is logged once; every Write then drops its event.
    explicit AnalyticsLog(std::filesystem::path path, Place place = Place::Given);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Appends one line {"time", "session", ["network"], "event", ["level_name"], "params"}
    /// stamped with the current UTC time. Returns false when the event was dropped because
    /// the log is not writable; the first failure is logged, later ones silently.
    bool Write(const AnalyticsRecord& record);

    bool IsWritable() const { return fd_ >= 0; }
    uint64_t WrittenCount() const { return written_; }
    uint64_t DroppedCount() const { return dropped_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    void Open(Place place);
    void Fail(std::string_view what, int error);
    bool WriteAll(std::string_view bytes);

    std::filesystem::path path_;
    int fd_ = -1;
    bool ownsFd_ = false;
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace platform
