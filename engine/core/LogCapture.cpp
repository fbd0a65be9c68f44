/*
 * Records log lines through a sink registered for the object's lifetime. The sink and the query
 * methods take the same mutex_, so other threads may log while lines are read.
 */
#include "engine/core/LogCapture.h"

namespace engine {

LogCapture::LogCapture(bool quiet) : previousStderrLevel_(Log::StderrLevel()) {
    if (quiet) {
        Log::SetStderrLevel(LogLevel::Off);
    }
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(line)});
    });
}

LogCapture::~LogCapture() {
    // The sink goes first: it writes to this object, and RemoveSink waits for a line in progress.
    Log::RemoveSink(sinkId_);
    // Nested captures must end in reverse order, or an inner one's saved level overrides the outer
    // one's.
    Log::SetStderrLevel(previousStderrLevel_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        if (line.level == level) {
            out.push_back(line.text);
        }
    }
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
