#pragma once
// Collects log lines while it lives; tests use it to assert on what was logged.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    /// quiet: while the capture lives, nothing goes to stderr (the test asserts on the lines).
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    /// Lines at exactly this level.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some line contains the fragment.
    bool Contains(std::string_view fragment) const;
    /// Number of lines that contain the fragment.
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int sinkId_ = 0;
    LogLevel previousStderrLevel_;
};

}  // namespace engine
