#include "app/shatter/GameApp.h"

#include <csignal>
#include <cstdlib>
#include <memory>

#include "app/shatter/SettingsCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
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
#include "platform/url/SdlUrlOpener.h"

namespace shatter {
namespace {

// SIGINT/SIGTERM end the run the orderly way: quit hooks, then the final settings flush.
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

// Turns a stop request from a signal into World::Quit at the start of a frame.
class SignalWatcher final : public engine::Subsystem {
public:
    explicit SignalWatcher(engine::World& world) : world_(world) {}
    void OnFrameBegin() override {
        if (gStopRequested) {
            world_.Quit();
        }
    }

private:
    engine::World& world_;
};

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

int RunGame(const AppOptions& options) {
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
        desc.reportStartup = options.reportStartup;
        std::string error;
        desktop = engine::DesktopRuntime::Open(desc, &error);
        if (!desktop) {
            engine::Log::ErrorF("cannot start the window and renderer: {}", error);
            return 1;
        }
    }

    // The store outlives the world: the world's last act is the store's final flush.
    engine::SettingsStore store(SettingsFile(options.dataDir));
    platform::SdlUrlOpener urlOpener;
    engine::World world(types, {options.assetsDir, options.seed});
    if (desktop) {
        desktop->AttachWindow(world);
    }
    world.SetService(&store);
    world.AddSystem(std::make_unique<SignalWatcher>(world));
    // Input polls after the window's pump, so it sees this frame's events.
    engine::InputSystem& input = game::InstallGameSystems(world, {.headless = !desktop});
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
         .analytics = platform::AnalyticsSimConfig::FromJson(sim.Section("analytics"), sim.Label()),
         .review = platform::ReviewSimConfig::FromJson(sim.Section("review"), sim.Label())});
    if (desktop) {
        desktop->AttachRenderer(world);
    }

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

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::unique_ptr<engine::Clock> clock;
    if (options.headless) {
        clock = std::make_unique<engine::FixedClock>();
    } else {
        clock = std::make_unique<engine::RealClock>();
    }
    engine::FrameLoop loop(world, *clock);
    loop.Run(frames);
    if (desktop && !options.screenshot.empty() && !desktop->ScreenshotResult().value_or(false)) {
        engine::Log::ErrorF("no screenshot written to {}", options.screenshot);
        return 1;
    }
    return 0;
}

}  // namespace shatter
