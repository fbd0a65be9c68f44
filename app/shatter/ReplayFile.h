#pragma once
// A recorded play: what a replay needs to run it again exactly (seed, start scene, screen
// size, the stored keys at the start, how the consent question was put, every frame's length
// and input) and the end state the
// run reached, to check the replay against. Written by `shatter --record`, read by
// `shatter --replay`; the file is untrusted input. Owned by the run that records or replays.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/shatter/EndState.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/InputScript.h"

namespace shatter {

class ReplayFile {
public:
    /// Larger files are refused unread: hours of play take a few megabytes.
    static constexpr size_t kMaxBytes = 64u << 20;
    /// Longest frame a recording may hold, seconds (the frame loop caps steps far below).
    static constexpr double kMaxFrameSeconds = 1.0;

    uint64_t seed = 1;
    std::string scene;                      ///< empty: build index 0
    engine::Vec2 screenPixels{1920, 1080};  ///< what pointer positions are relative to
    nlohmann::ordered_json startSettings = nlohmann::ordered_json::object();  ///< SettingsJson
    /// The splash waited for the player's consent press (a windowed play); the press itself is
    /// part of the input.
    bool consentWaits = false;
    /// The consent answer given on the command line (true: agree); unset: none.
    std::optional<bool> consentAnswer;
    std::vector<double> frameSeconds;  ///< one per frame run, seconds
    engine::InputScript input;
    EndState end;

    /// Reads and checks a recording; an error names the file and the field.
    static engine::Result<ReplayFile> Load(const std::filesystem::path& path);
    /// An error when the file cannot be written.
    engine::Status Save(const std::filesystem::path& path) const;
};

}  // namespace shatter
