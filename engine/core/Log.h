#pragma once
// The one logger of the engine and the game: levelled lines to stderr and to any
// attached sinks (tests capture lines through LogCapture). Main-thread and worker
// threads may log; sinks are called under a lock.

#include <functional>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace engine {

/// Off is only for SetStderrLevel: nothing reaches stderr.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// A receiver of log lines. Registered with Log::AddSink, removed with Log::RemoveSink.
using LogSink = std::function<void(LogLevel, std::string_view line)>;

class Log {
public:
    /// Writes one line. The text is used exactly as given (no prefix is added to it
    /// for sinks; stderr gets a level prefix).
    static void Write(LogLevel level, std::string_view line);

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    /// fmt-style helpers: Log::InfoF("loaded {} objects", n).
    template <class... Args>
    static void InfoF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorF(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Lines below this level are not written to stderr (sinks still get them).
    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();

    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
