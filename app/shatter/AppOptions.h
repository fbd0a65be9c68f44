#pragma once
// Everything the command line decides about one run of the game.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace shatter {

struct AppOptions {
    bool headless = false;            ///< no window: null renderer and audio, fixed 1/60 s frames
    std::string scene;                ///< scene to start in; empty: build index 0
    int64_t frames = -1;              ///< frames to run; negative: until quit
    std::filesystem::path dataDir;    ///< where the settings live
    std::filesystem::path assetsDir;  ///< scenes, templates and the other content
    uint64_t seed = 1;                ///< the one random generator's seed
    std::string screenshot;           ///< PNG of the last frame; empty: none (window only)
    /// The window's width and height in points.
    std::array<int, 2> windowSize{1280, 720};
    bool reportStartup = false;  ///< log the time from process start to the first frame
    bool inspector = false;      ///< the F1 inspector open from the first frame (window only)
    /// Where analytics events go: a file, or "-" for standard output; empty: analytics.jsonl
    /// in the data folder.
    std::filesystem::path analyticsLog;
    std::filesystem::path simFile;  ///< tunes the simulated SDKs; empty: their defaults
    /// The consent dialog's answer given up front (true: agree); unset: the player's, or none
    /// headless.
    std::optional<bool> consent;
    /// Where the seed, every frame's input and the end state are written at quit; empty: none.
    std::filesystem::path recordFile;
    /// A recording to play back headless in a scratch data folder and check; empty: none.
    std::filesystem::path replayFile;
    /// An input script (its "actions", or those of a recording) played from the first frame on
    /// fixed 1/60 s frames, window or not, so that a run reaches the same moment every time;
    /// empty: none.
    std::filesystem::path inputFile;
};

/// The XDG data folder of the game: $XDG_DATA_HOME/shatter-range, else
/// ~/.local/share/shatter-range, else ./shatter-data.
std::filesystem::path DefaultDataDir();

}  // namespace shatter
