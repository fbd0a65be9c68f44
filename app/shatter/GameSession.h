#pragma once
// One run of the game held on the heap, so that it can be stepped a frame at a time from
// outside: by RunGame's loop on the desktop, by the browser's animation-frame callback on the
// web. Start builds the window, the settings store, the world and the first scene; RunFrame
// runs one frame; Finish shuts the world down (quit hooks, the final save) and checks or
// writes a recording. Owned by whoever steps it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/shatter/AppOptions.h"
#include "app/shatter/ReplayFile.h"
#include "engine/input/InputScript.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Clock.h"
#include "game/ads/ConsentPrompt.h"
#include "platform/url/SdlUrlOpener.h"

namespace engine {
class DesktopRuntime;
class FolderLock;
class FrameLoop;
class InputSystem;
class SettingsStore;
class World;
}  // namespace engine

namespace shatter {

class FrameDriver;
class ScratchDataDir;

class GameSession {
public:
    /// Null when the run cannot start (the reason logged), with the exit code in *exitCode.
    static std::unique_ptr<GameSession> Start(const AppOptions& options, FrameDriver* driver,
                                              int* exitCode);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs one frame, the driver first; false (and no frame run) once the world asked to quit
    /// or the frame budget is spent.
    bool RunFrame();
    /// Shuts the world down and returns the exit code: 0, or 1 when a recording cannot be
    /// written, a replay does not end as recorded or a screenshot was not written. Runs once.
    int Finish();

    engine::World& World() { return *world_; }
    engine::SettingsStore& Store() { return *store_; }
    /// Null headless.
    engine::DesktopRuntime* Desktop() { return desktop_.get(); }

private:
    explicit GameSession(const AppOptions& options, FrameDriver* driver);
    int Build();
    /// A stop signal came before anything was loaded: the run ends at once, having written
    /// nothing.
    int Stopped() {
        stoppedEarly_ = true;
        return 0;
    }

    AppOptions options_;
    FrameDriver* driver_;
    int64_t frameBudget_ = -1;
    int64_t ran_ = 0;
    std::optional<int> exitCode_;
    bool stoppedEarly_ = false;
    std::optional<ReplayFile> replay_;
    std::unique_ptr<ScratchDataDir> scratch_;
    std::optional<engine::InputScript> script_;
    engine::TypeRegistry types_;
    // The window outlives the world: the render system draws through it until the end.
    std::unique_ptr<engine::DesktopRuntime> desktop_;
    // The data folder stays locked while the store lives.
    std::unique_ptr<engine::FolderLock> lock_;
    // The store outlives the world: the world's last act is the store's final flush.
    std::unique_ptr<engine::SettingsStore> store_;
    ReplayFile recording_;
    platform::SdlUrlOpener urlOpener_;
    game::ConsentPrompt consent_;
    std::unique_ptr<engine::World> world_;
    engine::InputSystem* input_ = nullptr;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::Clock> frameClock_;  // the recording or playback one; null: clock_
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace shatter
