#include "app/shatter/GameApp.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "app/shatter/ReplayFile.h"
#include "app/shatter/SettingsCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/inspector/Inspector.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/store/FolderLock.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsStoreSystem.h"
#include "engine/time/FixedClock.h"
#include "engine/time/RealClock.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopRuntime.h"
#include "game/GameSetup.h"
#include "game/ads/ConsentPrompt.h"
#include "platform/review/ServiceStandIns.h"
#include "platform/sim/AdOverlay.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "platform/sim/SimulationFile.h"
#include "platform/url/SdlUrlOpener.h"

namespace shatter {
namespace {

// Passes another clock's frame lengths on and keeps them for a recording.
class RecordingClock final : public engine::Clock {
public:
    RecordingClock(engine::Clock& source, std::vector<double>& tape)
        : source_(source), tape_(tape) {}
    double NextFrameDelta() override { return tape_.emplace_back(source_.NextFrameDelta()); }

private:
    engine::Clock& source_;
    std::vector<double>& tape_;
};

// Plays a recording's frame lengths back, then fixed 1/60 s frames.
class PlaybackClock final : public engine::Clock {
public:
    explicit PlaybackClock(const std::vector<double>& tape) : tape_(tape) {}
    double NextFrameDelta() override { return next_ < tape_.size() ? tape_[next_++] : 1.0 / 60.0; }

private:
    const std::vector<double>& tape_;
    size_t next_ = 0;
};

// A replay's data folder: the recorded start keys, in a folder of its own that is removed
// afterwards, so that a replay never touches the player's saved progress.
class ScratchDataDir {
public:
    ScratchDataDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("shatter-replay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Frames until the world quits or the budget is spent, the driver going first in each.
int64_t RunFrames(engine::FrameLoop& loop, engine::World& world, int64_t frames,
                  FrameDriver* driver) {
    int64_t ran = 0;
    while (!world.IsQuitRequested() && (frames < 0 || ran < frames)) {
        if (driver) {
            driver->BeforeFrame(world);
            if (world.IsQuitRequested()) {
                break;
            }
        }
        loop.RunFrame();
        ++ran;
    }
    loop.Shutdown();
    return ran;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "shatter-range";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "shatter-range";
    }
    return "shatter-data";
}

int RunGame(const AppOptions& given, FrameDriver* driver) {
    AppOptions options = given;
    // A replay runs headless on the recording's seed, scene and start keys.
    std::optional<ReplayFile> replay;
    std::optional<ScratchDataDir> scratch;
    if (!options.replayFile.empty()) {
        std::string error;
        replay = ReplayFile::Load(options.replayFile, &error);
        if (!replay) {
            engine::Log::Error(error);
            return 1;
        }
        scratch.emplace();
        options.headless = true;
        options.seed = replay->seed;
        options.scene = replay->scene;
        options.frames = replay->end.Frames();
        options.dataDir = scratch->Path();
        options.analyticsLog.clear();
        options.consent = replay->consentAnswer;
        engine::SettingsStore start(SettingsFile(options.dataDir));
        if (!WriteSettingsJson(replay->startSettings, start, &error)) {
            engine::Log::ErrorF("{}: \"startSettings\": {}", options.replayFile.string(), error);
            return 1;
        }
    }
    std::optional<engine::InputScript> script;
    if (!options.inputFile.empty()) {
        std::string error;
        script = engine::InputScript::Load(options.inputFile.string(), &error);
        if (!script) {
            engine::Log::Error(error);
            return 1;
        }
    }
    engine::TypeRegistry types;
    game::RegisterAllComponents(types);

    // A screenshot run ends after the frame it captures.
    const int64_t frames = !options.screenshot.empty() && options.frames < 0 ? 1 : options.frames;
    // The window outlives the world: the render system draws through it until the end.
    std::unique_ptr<engine::DesktopRuntime> desktop;
    if (!options.headless) {
        engine::DesktopDesc desc;
        desc.assetsDir = options.assetsDir;
        desc.screenshotPath = options.screenshot;
        desc.screenshotFrame = frames;
        desc.window.width = options.windowSize[0];
        desc.window.height = options.windowSize[1];
        desc.reportStartup = options.reportStartup;
        std::string error;
        desktop = engine::DesktopRuntime::Open(desc, &error);
        if (!desktop) {
            engine::Log::ErrorF(
                "cannot start the window and renderer: {}; --headless runs without a window",
                error);
            return 1;
        }
    }

    // A stop signal before the settings are loaded ends the run having written nothing.
    if (engine::StopSignal::Requested()) {
        return 0;
    }
    engine::FolderLock lock;
    if (!LockDataDir(options.dataDir, lock)) {
        return 1;
    }
    // The store outlives the world: the world's last act is the store's final flush. Guarded,
    // so a settings file that crashes this start is set aside for the next one.
    engine::SettingsStore store(SettingsFile(options.dataDir),
                                engine::SettingsStore::Start::Guarded);
    if (engine::StopSignal::Requested()) {
        return 0;  // nothing changed: nothing is written, and the start marker goes
    }
    ReplayFile recording;
    recording.seed = options.seed;
    recording.scene = options.scene;
    recording.startSettings = SettingsJson(store);
    platform::SdlUrlOpener urlOpener;
    engine::World world(types, {options.assetsDir, options.seed});
    if (desktop) {
        desktop->AttachWindow(world);
    }
    world.SetService(&store);
    // Input polls after the window's pump, so it sees this frame's events.
    engine::InputSystem& input = game::InstallGameSystems(world, {.headless = !desktop});
    if (replay) {
        world.Service<engine::UiSystem>()->SetFallbackScreenSize(replay->screenPixels);
        input.Play(replay->input);
    } else if (script) {
        input.Play(std::move(*script));
    }
    if (!replay && !options.recordFile.empty()) {
        input.StartRecording();
    }
    if (desktop) {
        desktop->ConnectInput(input);
        // Headless runs lay out and route pointers but paint nothing.
        world.Service<engine::UiSystem>()->EnableDrawing();
    }
    world.AddSystem(std::make_unique<engine::SettingsStoreSystem>(store));
    // The simulated SDKs answer as the simulation file says, or with their defaults.
    const platform::SimulationFile sim = options.simFile.empty()
                                             ? platform::SimulationFile()
                                             : platform::SimulationFile::Load(options.simFile);
    platform::SimulatedAdNetworks::Install(world, platform::AdSimSettings::FromFile(sim));
    // The windowed splash waits for the player's consent answer; a headless run never waits
    // and is answered only by --consent. A replay asks as its recording did: the recorded
    // press then answers at the same frame.
    game::ConsentPrompt consent{.waitForAnswer = replay ? replay->consentWaits : desktop != nullptr,
                                .presetAnswer = options.consent};
    world.SetService(&consent);
    recording.consentWaits = consent.waitForAnswer;
    recording.consentAnswer = consent.presetAnswer;
    if (desktop) {
        // Shown ads appear over everything; headless they close by themselves. Web addresses
        // open in the browser; headless they are logged.
        platform::AdOverlay::Install(world);
        world.SetService<platform::UrlOpener>(&urlOpener);
    }
    platform::ServiceStandIns::Install(
        world,
        {.analyticsLog = options.analyticsLog.empty()
                             ? options.dataDir / platform::AnalyticsLog::kFileName
                             : options.analyticsLog,
         .analyticsLogPlace = options.analyticsLog.empty() ? platform::AnalyticsLog::Place::Own
                                                           : platform::AnalyticsLog::Place::Given,
         .analytics = platform::AnalyticsSimConfig::FromJson(sim.Section("analytics"), sim.Label()),
         .review = platform::ReviewSimConfig::FromJson(sim.Section("review"), sim.Label())});
    if (desktop) {
        desktop->AttachRenderer(world);
        // F1 shows the object tree, the selected object's fields and the frame's timings.
        if (engine::Inspector* inspector = engine::Inspector::Install(world, *desktop)) {
            inspector->SetVisible(options.inspector);
        }
    }

    // From here on a stop signal ends the run through the frame loop's shutdown: quit hooks,
    // then the final save. Arriving before the scene loads, it skips the load.
    if (!engine::StopSignal::Requested()) {
        if (!world.Scenes().LoadBuildList()) {
            return 1;
        }
        std::string scene = options.scene;
        if (scene.empty()) {
            if (world.Scenes().BuildList().empty()) {
                engine::Log::Error("the build list names no scene to start with");
                return 1;
            }
            scene = world.Scenes().BuildList().front();
        }
        if (!world.Scenes().LoadSceneNow(scene)) {
            engine::Log::ErrorF("cannot start: scene \"{}\" did not load", scene);
            return 1;
        }
        if (driver) {
            driver->OnSceneLoaded(world);
        }
    }
    if (const engine::Screen* screen = world.Service<engine::Screen>()) {
        recording.screenPixels = {screen->Width(), screen->Height()};
    } else {
        recording.screenPixels = world.Service<engine::UiSystem>()->ScreenSize();
    }

    std::unique_ptr<engine::Clock> clock;
    // Scripted input counts frames, so a script runs on frames of a fixed length to meet the
    // game at the same moments every time.
    if (options.headless || !options.inputFile.empty()) {
        clock = std::make_unique<engine::FixedClock>();
    } else {
        clock = std::make_unique<engine::RealClock>();
    }
    RecordingClock recordingClock(*clock, recording.frameSeconds);
    std::optional<PlaybackClock> playbackClock;
    engine::Clock* frameClock = clock.get();
    if (replay) {
        frameClock = &playbackClock.emplace(replay->frameSeconds);
    } else if (!options.recordFile.empty()) {
        frameClock = &recordingClock;
    }
    engine::FrameLoop loop(world, *frameClock);
    if (engine::StopSignal::Requested()) {
        world.Quit();
    }
    const int64_t ran = RunFrames(loop, world, frames, driver);
    if (!options.recordFile.empty() && !replay) {
        recording.input = *input.Recording();
        recording.end = EndState::Capture(store, ran);
        std::string error;
        if (!recording.Save(options.recordFile, &error)) {
            engine::Log::Error(error);
            return 1;
        }
    }
    if (replay && engine::StopSignal::Requested() && ran < options.frames) {
        engine::Log::ErrorF(
            "{}: the replay was stopped by a signal after {} of {} frames; not checked",
            options.replayFile.string(), ran, options.frames);
        return 1;
    }
    if (replay) {
        const std::vector<std::string> differences =
            replay->end.DifferencesFrom(EndState::Capture(store, ran));
        for (const std::string& difference : differences) {
            engine::Log::ErrorF("{}: replay ended otherwise: {}", options.replayFile.string(),
                                difference);
        }
        if (!differences.empty()) {
            return 1;
        }
        engine::Log::InfoF("{}: the replay ended as recorded ({} frames)",
                           options.replayFile.string(), ran);
    }
    if (desktop && !options.screenshot.empty() && !desktop->ScreenshotResult().value_or(false)) {
        engine::Log::ErrorF("no screenshot written to {}", options.screenshot);
        return 1;
    }
    return 0;
}

}  // namespace shatter
