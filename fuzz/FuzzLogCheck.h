#pragma once
// Fuzz-only guard on a loader's error lines: while it lives, every warning or error logged must
// begin with the label the loader was given, so a refusal always names the file. Nothing goes
// to stderr. One per fuzz input, on the fuzzing thread.

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

class FuzzLogCheck {
public:
    /// label: how the loader was told to name the file ("fuzz.json").
    explicit FuzzLogCheck(std::string label) : label_(std::move(label)) {
        engine::Log::SetStderrLevel(engine::LogLevel::Off);
        sinkId_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning && line.rfind(label_, 0) != 0) {
                std::abort();  // a problem line that does not say which file it is about
            }
        });
    }
    ~FuzzLogCheck() { engine::Log::RemoveSink(sinkId_); }
    FuzzLogCheck(const FuzzLogCheck&) = delete;
    FuzzLogCheck& operator=(const FuzzLogCheck&) = delete;

    const std::string& Label() const { return label_; }

private:
    std::string label_;
    int sinkId_ = 0;
};

}  // namespace fuzz
