#include "platform/analytics/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fmt/core.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"

namespace platform {
namespace {

// "2026-03-01T12:34:56.789Z"
std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path path, Place place) : path_(std::move(path)) {
    Open(place);
}

AnalyticsLog::~AnalyticsLog() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

void AnalyticsLog::Open(Place place) {
    if (path_ == kStdoutPath) {
        fd_ = STDOUT_FILENO;
        return;
    }
    std::error_code ignored;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }
    // Non-blocking, so that a named pipe nobody reads is refused instead of hanging the game.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK;
    const int fd = place == Place::Own ? engine::OwnedFile::OpenOrCreate(path_, kFlags)
                                       : ::open(path_.c_str(), kFlags | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("cannot be opened", errno);
        return;
    }
    fd_ = fd;
    ownsFd_ = true;

    // A crash in the middle of an earlier line leaves it without its newline; start on a
    // fresh line so that the damage stays confined to that one line.
    struct stat info {};
    char last = '\n';
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (reader >= 0) {
            if (::pread(reader, &last, 1, info.st_size - 1) != 1) {
                last = '\n';
            }
            ::close(reader);
        }
    }
    if (last != '\n') {
        engine::Log::WarningF("{}: the last line is incomplete; new events start on a new line",
                              path_.string());
        WriteAll("\n");
    }
}

void AnalyticsLog::Fail(std::string_view what, int error) {
    engine::Log::ErrorF("{}: {} ({}); analytics events are dropped from now on", path_.string(),
                        what, std::strerror(error));
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    ownsFd_ = false;
}

bool AnalyticsLog::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail("cannot be written", n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool AnalyticsLog::Write(const AnalyticsRecord& record) {
    if (fd_ < 0) {
        ++dropped_;
        return false;
    }
    // Ordered, so that every line reads time, session, network, event, params.
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["session"] = record.session;
    if (!record.network.empty()) {
        line["network"] = record.network;
    }
    line["event"] = record.event;
    if (!record.levelName.empty()) {
        line["level_name"] = record.levelName;
    }
    nlohmann::ordered_json& params = line["params"] = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : record.params) {
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    // Doubles come out in the shortest form that reads back to the same bits, and always with
    // a decimal point or an exponent, so that a reader tells 3.0 from the integer 3. Text the
    // caller did not check is replaced rather than allowed to break the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
#ifdef __EMSCRIPTEN__
    // In a browser the events show on its console too, where a page has no terminal.
    emscripten_console_log(("[analytics] " + text).c_str());
#endif
    text += '\n';
    // One write per line: with O_APPEND the line lands whole after whatever is there.
    if (!WriteAll(text)) {
        ++dropped_;
        return false;
    }
    ++written_;
    return true;
}

}  // namespace platform
