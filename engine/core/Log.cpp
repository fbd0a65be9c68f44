/*
 * Sends each line to stderr, if its level reaches the threshold, and to every sink. Write, AddSink
 * and RemoveSink share one mutex, so once RemoveSink returns its sink is not called again. Sinks
 * run with that mutex held and it is not recursive, so a sink must not call any of the three.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

// Atomic and outside the mutex, so changing the threshold does not wait for a line being written.
std::atomic<LogLevel> gStderrLevel{LogLevel::Info};
int gNextSinkId = 1;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
        case LogLevel::Off:
            return "";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (level >= gStderrLevel.load(std::memory_order_relaxed)) {
        // The precision bounds the print, as a string_view need not end in a zero byte.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    for (const SinkEntry& entry : Sinks()) {
        entry.sink(level, line);
    }
}

void Log::SetStderrLevel(LogLevel level) {
    gStderrLevel.store(level, std::memory_order_relaxed);
}

LogLevel Log::StderrLevel() {
    return gStderrLevel.load(std::memory_order_relaxed);
}

int Log::AddSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    int id = gNextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(SinkMutex());
    std::erase_if(Sinks(), [id](const SinkEntry& e) { return e.id == id; });
}

}  // namespace engine
