// shatter: the game, and its headless runner and support commands.

#include <CLI/CLI.hpp>

#include "app/shatter/AppOptions.h"
#include "app/shatter/GameApp.h"
#include "app/shatter/SettingsCommands.h"
#include "engine/loop/StopSignal.h"

// Before anything else of the program runs (static initialisers, main): a SIGINT or SIGTERM
// from then on is an orderly quit.
[[gnu::constructor(101)]] static void InstallStopSignalFirst() {
    engine::StopSignal::Install();
}

int main(int argc, char** argv) {
    shatter::AppOptions options;
    options.assetsDir = SHATTER_ASSETS_DIR;
    options.dataDir = shatter::DefaultDataDir();
    bool dumpSettings = false;
    std::string assignment;

    CLI::App app{"Shatter Range: a first-person bottle-shooting game"};
    CLI::Option* headless =
        app.add_flag("--headless", options.headless,
                     "run without a window: null renderer and audio, fixed 1/60 s frames");
    app.add_option("--scene", options.scene,
                   "scene to start in (default: the first of assets/scenes/build.json)");
    app.add_option("--frames", options.frames, "run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "folder of the settings file")
        ->capture_default_str();
    app.add_option("--assets", options.assetsDir, "content folder")->capture_default_str();
    app.add_option("--seed", options.seed, "seed of the random generator");
    app.add_option("--screenshot", options.screenshot,
                   "write the last frame (see --frames; default 1) to this PNG file, then quit")
        ->excludes(headless);
    app.add_option("--window-size", options.windowSize,
                   "the window's width and height in points, e.g. 2400 1080 (default 1280 720)")
        ->check(CLI::Range(64, 16384))
        ->excludes(headless);
    app.add_flag("--report-startup", options.reportStartup,
                 "log the time from process start to the first frame shown, and to the "
                 "first frame of each scene after it")
        ->excludes(headless);
    app.add_flag("--inspector", options.inspector, "open the inspector (F1) from the first frame")
        ->excludes(headless);
    app.add_option("--analytics-log", options.analyticsLog,
                   "where analytics events go, one JSON object per line: a file, or - for "
                   "standard output (default: analytics.jsonl in the data folder)");
    app.add_option("--sim,--ads-sim", options.simFile,
                   "JSON file tuning the simulated SDKs: sections \"ads\", \"analytics\", "
                   "\"review\"");
    std::string consent;
    app.add_option("--consent", consent,
                   "answer the consent dialog on the splash at start: agree or refuse")
        ->check(CLI::IsMember({"agree", "refuse"}));
    CLI::Option* record =
        app.add_option("--record", options.recordFile,
                       "write the seed, every frame's input and the end state to this file at "
                       "quit, for --replay");
    app.add_option("--replay", options.replayFile,
                   "play a --record file again headless, in a scratch data folder, and exit "
                   "non-zero when it does not end as recorded")
        ->excludes(record);
    app.add_option("--input", options.inputFile,
                   "play this input script (or a recording's input) from the first frame, on "
                   "fixed 1/60 s frames even in the window")
        ->excludes("--replay");
    app.add_flag("--dump-settings", dumpSettings,
                 "print every stored key with its type and value as JSON, then exit");
    app.add_option("--set", assignment,
                   "write one key and exit: KEY=VALUE with an integer, a float with a decimal "
                   "point, or a \"quoted string\"");
    CLI11_PARSE(app, argc, argv);
    if (!consent.empty()) {
        options.consent = consent == "agree";
    }

    if (dumpSettings) {
        return shatter::DumpSettings(options.dataDir);
    }
    if (!assignment.empty()) {
        return shatter::SetSetting(options.dataDir, assignment);
    }
    return shatter::RunGame(options);
}
