#pragma once
// A headless world as the game runs it, for game tests: a settings store in a fresh folder,
// every component type registered, the repo's assets, fixed 1/60 s frames. The shared
// counters start as in a new process. It runs the engine's systems as the game does: input
// (played by scripts), physics, the UI's layout and pointer routing, silent audio, animation
// and particles.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsStoreSystem.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/state/Constants.h"
#include "platform/haptics/Haptics.h"

namespace game::test {

class GameWorld {
public:
    explicit GameWorld(std::filesystem::path dataDir = FreshDataDir())
        : dataDir_(std::move(dataDir)) {
        Constants::ResetToProcessStart();
        RegisterAllComponents(types_);
        Restart();
    }
    ~GameWorld() {
        Stop();
        if (ownsDataDir_) {
            std::filesystem::remove_all(dataDir_);
        }
    }

    /// A new process on the same data folder: the last one quits (its final save included),
    /// the counters go back to their first values, and a new world opens the store.
    void Restart() {
        Stop();
        Constants::ResetToProcessStart();
        store_ = std::make_unique<engine::SettingsStore>(dataDir_ / "settings.dat");
        world_ = std::make_unique<engine::World>(types_, engine::WorldDesc{SHATTER_ASSETS_DIR, 7});
        world_->SetService(store_.get());
        InstallGameSystems(*world_, {.headless = true});
        // Long clips render on a worker and a sound asked for before its clip is ready starts
        // when it is: waiting here keeps what a test hears the same on a busy machine.
        world_->Service<engine::AudioEngine>()->Clips().WaitUntilReady();
        world_->AddSystem(std::make_unique<engine::SettingsStoreSystem>(*store_));
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);
    }

    /// Quit the way the game does: quit hooks, destruction, final flush.
    void Stop() {
        if (loop_) {
            loop_->Shutdown();
        }
        loop_.reset();
        world_.reset();
        store_.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->RunFrame();
        }
    }
    /// Frames covering that many seconds of real time (game time at scale 1).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::World& World() { return *world_; }
    engine::SettingsStore& Prefs() { return *store_; }
    /// The haptics recorder: every preset the game played.
    platform::Haptics& Haptics() { return *world_->Service<platform::Haptics>(); }
    /// The input that scripts play into.
    engine::InputSystem& Input() { return *world_->Service<engine::InputSystem>(); }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    static std::filesystem::path FreshDataDir() {
        static int counter = 0;
        return std::filesystem::temp_directory_path() /
               ("shatter-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true;
    engine::TypeRegistry types_;
    engine::FixedClock clock_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace game::test
