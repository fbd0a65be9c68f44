#pragma once
// A headless world as the game runs it, for game tests: a settings store in a fresh folder,
// every component type registered, the repo's assets, fixed 1/60 s frames. The shared
// counters start as in a new process. It runs the engine's systems as the game does: input
// (played by scripts), physics, the UI's layout and pointer routing, silent audio, animation
// and particles. A test of bottles and shots adds what they report to (the play controller and
// the sound player) and lays out its own floors and template copies.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsStoreSystem.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/level/GameUiController.h"
#include "game/state/Constants.h"
#include "game/state/SoundManager.h"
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
        world_->Require<engine::AudioEngine>().Clips().WaitUntilReady();
        world_->AddSystem(std::make_unique<engine::SettingsStoreSystem>(*store_));
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);
    }

    /// Quit the way the game does: quit hooks, destruction, final flush.
    void Stop() {
        if (loop_) {
            loop_->Shutdown();
        }
        loop_.reset();
        playController_ = nullptr;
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
    engine::PhysicsWorld& Physics() { return world_->Require<engine::PhysicsWorld>(); }
    /// The haptics recorder: every preset the game played.
    platform::Haptics& Haptics() { return world_->Require<platform::Haptics>(); }
    /// The input that scripts play into.
    engine::InputSystem& Input() { return world_->Require<engine::InputSystem>(); }
    /// The silent audio output, which records every sound played.
    engine::NullAudioBackend& Audio() {
        return *world_->Require<engine::AudioEngine>().Recorder();
    }
    /// The plays of one clip the null audio output recorded.
    int PlaysOf(std::string_view clip) {
        int n = 0;
        for (const engine::PlayRecord& r : Audio().Records()) {
            n += r.clip == clip ? 1 : 0;
        }
        return n;
    }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    /// What bottles and shots report to, as the game scene has it: the play controller (on
    /// "GameManager") and the sound player (on "Sounds"), with sounds and vibration on; then
    /// one frame, so both have started.
    void AddPlayControllerAndSounds() {
        engine::GameObject& manager = world_->CreateObject("GameManager");
        playController_ = &manager.AddComponent<GameUiController>();
        engine::GameObject& sounds = world_->CreateObject("Sounds");
        sounds.AddComponent<engine::AudioSource>();
        sounds.AddComponent<SoundManager>();
        Prefs().SetInt(Constants::soundsPref, 1);
        Prefs().SetInt(Constants::vibrationPref, 1);
        Frames(1);
    }
    /// The play controller AddPlayControllerAndSounds made has begun the level's completion.
    bool CompletionStarted() const {
        SHATTER_ASSERT(playController_ != nullptr, "AddPlayControllerAndSounds first");
        return playController_->IsCompletionStarted();
    }

    /// A copy of a template, standing at a position.
    engine::GameObject& Spawn(std::string_view templateName, engine::Vec3 position) {
        engine::GameObject* object =
            world_->Instantiate(templateName, position, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        SHATTER_ASSERT(object != nullptr, "a test template must load");
        return *object;
    }
    /// A static 20 m square slab, 1 m thick, whose top is centred at centreTop.
    engine::GameObject& Floor(engine::Vec3 centreTop, std::string tag = "Untagged", int layer = 0) {
        engine::GameObject& floor = world_->CreateObject("Floor");
        floor.SetTag(std::move(tag));
        floor.SetLayer(layer);
        floor.Xform().SetPosition(centreTop - engine::Vec3(0.0f, 0.5f, 0.0f));
        floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        return floor;
    }
    /// The level holds this many bottles, none broken yet.
    static void LevelOf(int bottles) {
        Constants::totalTargets = bottles;
        Constants::targetHitCounter = 0;
    }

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
    GameUiController* playController_ = nullptr;
};

}  // namespace game::test
