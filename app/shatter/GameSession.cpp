#include "app/shatter/GameSession.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/shatter/GameApp.h"
#include "app/shatter/SettingsCommands.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/StopSignal.h"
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
#include "platform/review/ServiceStandIns.h"
#include "platform/sim/AdOverlay.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "platform/sim/SimulationFile.h"
#ifndef __EMSCRIPTEN__
#include "engine/inspector/Inspector.h"
#endif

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

}  // namespace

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

GameSession::GameSession(const AppOptions& options, FrameDriver* driver)
    : options_(options), driver_(driver) {}

GameSession::~GameSession() {
    // A session dropped without Finish still ends the orderly way.
    if (loop_) {
        loop_->Shutdown();
    }
}

std::unique_ptr<GameSession> GameSession::Start(const AppOptions& options, FrameDriver* driver,
                                                int* exitCode) {
    std::unique_ptr<GameSession> session(new GameSession(options, driver));
    *exitCode = session->Build();
    if (*exitCode != 0) {
        return nullptr;
    }
    return session;
}

int GameSession::Build() {
    AppOptions& options = options_;
    // A replay runs headless on the recording's seed, scene and start keys.
    if (!options.replayFile.empty()) {
        engine::Result<ReplayFile> replay = ReplayFile::Load(options.replayFile);
        if (!replay) {
            engine::Log::Error(replay.Error());
            return 1;
        }
        replay_ = std::move(replay).Value();
        scratch_ = std::make_unique<ScratchDataDir>();
        options.headless = true;
        options.seed = replay_->seed;
        options.scene = replay_->scene;
        options.frames = replay_->end.Frames();
        options.dataDir = scratch_->Path();
        options.analyticsLog.clear();
        options.consent = replay_->consentAnswer;
        engine::SettingsStore start(SettingsFile(options.dataDir));
        if (const engine::Status written = WriteSettingsJson(replay_->startSettings, start);
            !written) {
            engine::Log::ErrorF("{}: \"startSettings\": {}", options.replayFile.string(),
                                written.Error());
            return 1;
        }
    }
    if (!options.inputFile.empty()) {
        engine::Result<engine::InputScript> script =
            engine::InputScript::Load(options.inputFile.string());
        if (!script) {
            engine::Log::Error(script.Error());
            return 1;
        }
        script_ = std::move(script).Value();
    }
    game::RegisterAllComponents(types_);

    // A screenshot run ends after the frame it captures.
    frameBudget_ = !options.screenshot.empty() && options.frames < 0 ? 1 : options.frames;
    if (!options.headless) {
        engine::DesktopDesc desc;
        desc.window.title = "Shatter Range";
        desc.assetsDir = options.assetsDir;
        desc.screenshotPath = options.screenshot;
        desc.screenshotFrame = frameBudget_;
        desc.window.width = options.windowSize[0];
        desc.window.height = options.windowSize[1];
        desc.reportStartup = options.reportStartup;
        engine::Result<std::unique_ptr<engine::DesktopRuntime>> desktop =
            engine::DesktopRuntime::Open(desc);
        if (!desktop) {
            engine::Log::ErrorF(
                "cannot start the window and renderer: {}; --headless runs without a window",
                desktop.Error());
            return 1;
        }
        desktop_ = std::move(desktop).Value();
    }

    // A stop signal before the settings are loaded ends the run having written nothing.
    if (engine::StopSignal::Requested()) {
        return Stopped();
    }
    lock_ = std::make_unique<engine::FolderLock>();
    if (!LockDataDir(options.dataDir, *lock_)) {
        return 1;
    }
    // Guarded, so a settings file that crashes this start is set aside for the next one.
    store_ = std::make_unique<engine::SettingsStore>(SettingsFile(options.dataDir),
                                                     engine::SettingsStore::Start::Guarded);
    if (engine::StopSignal::Requested()) {
        return Stopped();  // nothing changed: nothing is written, and the start marker goes
    }
    recording_.seed = options.seed;
    recording_.scene = options.scene;
    recording_.startSettings = SettingsJson(*store_);
    world_ =
        std::make_unique<engine::World>(types_, engine::WorldDesc{options.assetsDir, options.seed});
    engine::World& world = *world_;
    if (desktop_) {
        desktop_->AttachWindow(world);
    }
    world.SetService(store_.get());
    // Input polls after the window's pump, so it sees this frame's events.
    engine::InputSystem& input = game::InstallGameSystems(world, {.headless = !desktop_});
    input_ = &input;
    if (replay_) {
        world.Require<engine::UiSystem>().SetFallbackScreenSize(replay_->screenPixels);
        input.Play(replay_->input);
    } else if (script_) {
        input.Play(std::move(*script_));
    }
    if (!replay_ && !options.recordFile.empty()) {
        input.StartRecording();
    }
    if (desktop_) {
        desktop_->ConnectInput(input);
        // Headless runs lay out and route pointers but paint nothing.
        world.Require<engine::UiSystem>().EnableDrawing();
    }
    world.AddSystem(std::make_unique<engine::SettingsStoreSystem>(*store_));
    // The simulated SDKs answer as the simulation file says, or with their defaults.
    const platform::SimulationFile sim = options.simFile.empty()
                                             ? platform::SimulationFile()
                                             : platform::SimulationFile::Load(options.simFile);
    platform::SimulatedAdNetworks::Install(world, platform::AdSimSettings::FromFile(sim));
    // The windowed splash waits for the player's consent answer; a headless run never waits
    // and is answered only by --consent. A replay asks as its recording did: the recorded
    // press then answers at the same frame.
    consent_ =
        game::ConsentPrompt{.waitForAnswer = replay_ ? replay_->consentWaits : desktop_ != nullptr,
                            .presetAnswer = options.consent};
    world.SetService(&consent_);
    recording_.consentWaits = consent_.waitForAnswer;
    recording_.consentAnswer = consent_.presetAnswer;
    if (desktop_) {
        // Shown ads appear over everything; headless they close by themselves. Web addresses
        // open in the browser; headless they are logged.
        platform::AdOverlay::Install(world);
        world.SetService<platform::UrlOpener>(&urlOpener_);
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
    if (desktop_) {
        desktop_->AttachRenderer(world);
#ifndef __EMSCRIPTEN__
        // F1 shows the object tree, the selected object's fields and the frame's timings.
        if (engine::Inspector* inspector = engine::Inspector::Install(world, *desktop_)) {
            inspector->SetVisible(options.inspector);
        }
#endif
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
        if (driver_) {
            driver_->OnSceneLoaded(world);
        }
    }
    if (const engine::Screen* screen = world.Service<engine::Screen>()) {
        recording_.screenPixels = {screen->Width(), screen->Height()};
    } else {
        recording_.screenPixels = world.Require<engine::UiSystem>().ScreenSize();
    }

    // Scripted input counts frames, so a script runs on frames of a fixed length to meet the
    // game at the same moments every time.
    if (options.headless || !options.inputFile.empty()) {
        clock_ = std::make_unique<engine::FixedClock>();
    } else {
        clock_ = std::make_unique<engine::RealClock>();
    }
    if (replay_) {
        frameClock_ = std::make_unique<PlaybackClock>(replay_->frameSeconds);
    } else if (!options.recordFile.empty()) {
        frameClock_ = std::make_unique<RecordingClock>(*clock_, recording_.frameSeconds);
    }
    loop_ = std::make_unique<engine::FrameLoop>(world, frameClock_ ? *frameClock_ : *clock_);
    if (engine::StopSignal::Requested()) {
        world.Quit();
    }
    return 0;
}

bool GameSession::RunFrame() {
    if (stoppedEarly_) {
        return false;
    }
    engine::World& world = *world_;
    if (exitCode_ || world.IsQuitRequested() || (frameBudget_ >= 0 && ran_ >= frameBudget_)) {
        return false;
    }
    if (driver_) {
        driver_->BeforeFrame(world);
        if (world.IsQuitRequested()) {
            return false;
        }
    }
    loop_->RunFrame();
    ++ran_;
    return true;
}

int GameSession::Finish() {
    if (exitCode_) {
        return *exitCode_;
    }
    if (stoppedEarly_) {
        return *exitCode_ = 0;
    }
    loop_->Shutdown();
    exitCode_ = 0;
    const AppOptions& options = options_;
    if (!options.recordFile.empty() && !replay_) {
        recording_.input = *input_->Recording();
        recording_.end = EndState::Capture(*store_, ran_);
        if (const engine::Status saved = recording_.Save(options.recordFile); !saved) {
            engine::Log::Error(saved.Error());
            return *exitCode_ = 1;
        }
    }
    if (replay_ && engine::StopSignal::Requested() && ran_ < options.frames) {
        engine::Log::ErrorF(
            "{}: the replay was stopped by a signal after {} of {} frames; not checked",
            options.replayFile.string(), ran_, options.frames);
        return *exitCode_ = 1;
    }
    if (replay_) {
        const std::vector<std::string> differences =
            replay_->end.DifferencesFrom(EndState::Capture(*store_, ran_));
        for (const std::string& difference : differences) {
            engine::Log::ErrorF("{}: replay ended otherwise: {}", options.replayFile.string(),
                                difference);
        }
        if (!differences.empty()) {
            return *exitCode_ = 1;
        }
        engine::Log::InfoF("{}: the replay ended as recorded ({} frames)",
                           options.replayFile.string(), ran_);
    }
    if (desktop_ && !options.screenshot.empty() && !desktop_->ScreenshotResult().value_or(false)) {
        engine::Log::ErrorF("no screenshot written to {}", options.screenshot);
        return *exitCode_ = 1;
    }
    return 0;
}

}  // namespace shatter
