// shatter: the game, and its headless runner and support commands.

#include "app/shatter/AppOptions.h"
#include "app/shatter/CommandLine.h"
#include "app/shatter/GameApp.h"
#include "app/shatter/SettingsCommands.h"
#include "engine/loop/StopSignal.h"

// Before anything else of the program runs (static initialisers, main): a SIGINT or SIGTERM
// from then on is an orderly quit.
[[gnu::constructor(101)]] static void InstallStopSignalFirst() {
    // Priorities up to 100 are reserved for the implementation, so 101 is the earliest a program
    // may use. Globals with ordinary dynamic initialisers are not built yet, and Install must not
    // depend on them.
    engine::StopSignal::Install();
}

int main(int argc, char** argv) {
    shatter::AppOptions options;
    options.assetsDir = SHATTER_ASSETS_DIR;
    options.dataDir = shatter::DefaultDataDir();
    bool dumpSettings = false;
    std::string assignment;

    shatter::CommandLine cli{"Shatter Range: a first-person bottle-shooting game"};
    const shatter::CommandLine::Option headless =
        cli.Flag("--headless", options.headless,
                 "run without a window: null renderer and audio, fixed 1/60 s frames");
    cli.Add("--scene", options.scene,
            "scene to start in (default: the first of assets/scenes/build.json)");
    cli.Add("--frames", options.frames, "run this many frames, then quit").NonNegative();
    cli.Add("--data-dir", options.dataDir, "folder of the settings file").ShowDefault();
    cli.Add("--assets", options.assetsDir, "content folder").ShowDefault();
    cli.Add("--seed", options.seed, "seed of the random generator");
    cli.Add("--screenshot", options.screenshot,
            "write the last frame (see --frames; default 1) to this PNG file, then quit")
        .Excludes(headless);
    cli.Add("--window-size", options.windowSize,
            "the window's width and height in points, e.g. 2400 1080 (default 1280 720)")
        .Range(64, 16384)
        .Excludes(headless);
    cli.Flag("--report-startup", options.reportStartup,
             "log the time from process start to the first frame shown, and to the "
             "first frame of each scene after it")
        .Excludes(headless);
    cli.Flag("--inspector", options.inspector, "open the inspector (F1) from the first frame")
        .Excludes(headless);
    cli.Add("--analytics-log", options.analyticsLog,
            "where analytics events go, one JSON object per line: a file, or - for "
            "standard output (default: analytics.jsonl in the data folder)");
    cli.Add("--sim,--ads-sim", options.simFile,
            "JSON file tuning the simulated SDKs: sections \"ads\", \"analytics\", "
            "\"review\"");
    std::string consent;
    cli.Add("--consent", consent,
            "answer the consent dialog on the splash at start: agree or refuse")
        .OneOf({"agree", "refuse"});
    const shatter::CommandLine::Option record =
        cli.Add("--record", options.recordFile,
                "write the seed, every frame's input and the end state to this file at "
                "quit, for --replay");
    const shatter::CommandLine::Option replay =
        cli.Add("--replay", options.replayFile,
                "play a --record file again headless, in a scratch data folder, and exit "
                "non-zero when it does not end as recorded")
            .Excludes(record);
    cli.Add("--input", options.inputFile,
            "play this input script (or a recording's input) from the first frame, on "
            "fixed 1/60 s frames even in the window")
        .Excludes(replay);
    cli.Flag("--dump-settings", dumpSettings,
             "print every stored key with its type and value as JSON, then exit");
    cli.Add("--set", assignment,
            "write one key and exit: KEY=VALUE with an integer, a float with a decimal "
            "point, or a \"quoted string\"");
    if (const std::optional<int> exitCode = cli.Parse(argc, argv)) {
        return *exitCode;
    }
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
