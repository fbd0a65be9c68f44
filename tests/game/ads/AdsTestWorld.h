#pragma once
// A headless world for the ad manager's tests: the game's ad components registered, a
// settings store in a fresh folder, an assets folder holding the shipped "Adsmanager"
// template plus whatever scenes a test writes, and the simulated ad networks.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/ads/AdmobEvent.h"
#include "game/ads/AdsManager.h"
#include "game/ads/OrvanAdsEventListener.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "tests/support/TempDir.h"

namespace game::test {

class AdsTestWorld {
public:
    AdsTestWorld() : store_(dir_.File()) {
        types_.Register<AdsManager>();
        types_.Register<AdmobEvent>();
        types_.Register<OrvanAdsEventListener>();
        std::filesystem::create_directories(Assets() / "templates");
        std::filesystem::create_directories(Assets() / "scenes");
        std::filesystem::copy_file(
            std::filesystem::path(SHATTER_ASSETS_DIR) / "templates" / "Adsmanager.json",
            Assets() / "templates" / "Adsmanager.json");
        world_ = std::make_unique<engine::World>(types_, engine::WorldDesc{Assets()});
        world_->SetService(&store_);
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);
    }
    ~AdsTestWorld() { Quit(); }

    /// The orderly way out, as the game takes it: quit hooks, destruction, workers joined.
    void Quit() {
        if (loop_) {
            loop_->Shutdown();
            loop_.reset();
            world_.reset();
        }
    }

    std::filesystem::path Assets() const { return dir_.Path() / "assets"; }
    /// Writes assets/scenes/NAME.json.
    void WriteScene(const std::string& name, const std::string& text) const {
        std::ofstream(Assets() / "scenes" / (name + ".json")) << text;
    }

    /// Installs the networks with these settings (before the manager exists, which would
    /// install the defaults).
    platform::SimulatedAdNetworks& InstallNetworks(const platform::AdSimSettings& settings) {
        return platform::SimulatedAdNetworks::Install(*world_, settings);
    }
    platform::SimulatedAdNetworks& Networks() {
        return platform::SimulatedAdNetworks::EnsureInstalled(*world_);
    }

    /// Loads a scene holding one manager object, as the splash has it: the manager with
    /// `fields` (JSON members, may be empty) and its two handler components. The manager is
    /// loaded disabled, so only what the test calls happens; enabling it runs its start-up.
    AdsManager& LoadManagerScene(const std::string& fields = "",
                                 const std::string& name = "Splash") {
        WriteScene(name, R"({"objects": [{"name": "Adsmanager", "components": [
            {"type": "AdsManager", "enabled": false, "orvanAdEventListener": "Adsmanager")" +
                             (fields.empty() ? "" : ", " + fields) + R"(},
            {"type": "AdmobEvent"}, {"type": "OrvanAdsEventListener"}]}]})");
        world_->Scenes().LoadSceneNow(name);
        return *AdsManager::Registered();
    }

    engine::World& World() { return *world_; }
    engine::SettingsStore& Store() { return store_; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_->RunFrame();
        }
    }
    /// Frames of 1/60 s until `seconds` of real time have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

private:
    engine::LogCapture quiet_;  // keeps stderr quiet; tests capture what they check
    engine::test::TempDir dir_;
    engine::SettingsStore store_;
    engine::TypeRegistry types_;
    engine::FixedClock clock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace game::test
