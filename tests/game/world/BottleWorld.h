#pragma once
// A headless world for the bottle and bullet tests, set up as the game sets one up (every
// component type, input, physics, silent recorded audio, recorded haptics, animation,
// particles, the settings store), with the play controller and the sound player that
// bottles report to, and a floor to stand things on.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsStoreSystem.h"
#include "engine/time/FixedClock.h"
#include "game/GameSetup.h"
#include "game/level/GameUiController.h"
#include "game/state/Constants.h"
#include "game/state/SoundManager.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/GameWorld.h"

namespace game::test {

class BottleWorld {
public:
    BottleWorld() : dataDir_(GameWorld::FreshDataDir()) {
        Constants::ResetToProcessStart();
        RegisterAllComponents(types_);
        store_ = std::make_unique<engine::SettingsStore>(dataDir_ / "settings.dat");
        world_ = std::make_unique<engine::World>(types_, engine::WorldDesc{SHATTER_ASSETS_DIR, 7});
        world_->SetService(store_.get());
        InstallGameSystems(*world_, {.headless = true});
        world_->AddSystem(std::make_unique<engine::SettingsStoreSystem>(*store_));
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);

        engine::GameObject& manager = world_->CreateObject("GameManager");
        ui_ = &manager.AddComponent<GameUiController>();
        engine::GameObject& sounds = world_->CreateObject("Sounds");
        sounds.AddComponent<engine::AudioSource>();
        sounds.AddComponent<SoundManager>();
        Prefs().SetInt(Constants::soundsPref, 1);
        Prefs().SetInt(Constants::vibrationPref, 1);
        Frames(1);
    }
    ~BottleWorld() {
        loop_->Shutdown();
        loop_.reset();
        world_.reset();
        store_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->RunFrame();
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::World& World() { return *world_; }
    engine::SettingsStore& Prefs() { return *store_; }
    engine::PhysicsWorld& Physics() { return *world_->Service<engine::PhysicsWorld>(); }
    platform::Haptics& Haptics() { return *world_->Service<platform::Haptics>(); }
    engine::NullAudioBackend& Audio() {
        return *world_->Service<engine::AudioEngine>()->Recorder();
    }
    /// The plays of one clip the null audio output recorded.
    int PlaysOf(std::string_view clip) {
        int n = 0;
        for (const engine::PlayRecord& r : Audio().Records()) {
            n += r.clip == clip ? 1 : 0;
        }
        return n;
    }
    bool CompletionStarted() const { return ui_->IsCompletionStarted(); }

    /// A copy of a template, standing at a position.
    engine::GameObject& Spawn(std::string_view templateName, engine::Vec3 position) {
        engine::GameObject* object =
            world_->Instantiate(templateName, position, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        SHATTER_ASSERT(object != nullptr, "a test template must load");
        return *object;
    }
    /// A static slab whose top is at height y, centred below x, z.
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

private:
    std::filesystem::path dataDir_;
    engine::TypeRegistry types_;
    engine::FixedClock clock_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FrameLoop> loop_;
    GameUiController* ui_ = nullptr;
};

}  // namespace game::test
