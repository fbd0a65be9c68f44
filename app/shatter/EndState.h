#pragma once
// What a run left behind when it quit, kept in a recording so that its replay can be checked:
// every stored key and the counters the level's parts share. Owned by whoever captured it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {
class SettingsStore;
}

namespace shatter {

class EndState {
public:
    /// The store's keys and the shared counters now, after `frames` frames.
    static EndState Capture(const engine::SettingsStore& store, int64_t frames);
    /// Reads the "end" section of a recording; an error names the field.
    static engine::Result<EndState> FromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json ToJson() const;

    /// One line per field that differs ("frames", "keys.CurrentLevel", "counters.x"), naming
    /// both values; empty when the two are the same.
    std::vector<std::string> DifferencesFrom(const EndState& other) const;

    int64_t Frames() const { return frames_; }

private:
    int64_t frames_ = 0;
    nlohmann::ordered_json keys_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json counters_ = nlohmann::ordered_json::object();
};

}  // namespace shatter
