#pragma once
// A headless world for the ad manager's tests: the game's ad components registered, a
// settings store in a fresh folder, and an assets folder holding the shipped "Adsmanager"
// template plus whatever scenes a test writes.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/ads/AdsManager.h"
#include "tests/engine/store/TempDir.h"

namespace game::test {

class AdsTestWorld {
public:
    AdsTestWorld() : store_(dir_.File()) {
        types_.Register<AdsManager>();
        std::filesystem::create_directories(Assets() / "templates");
        std::filesystem::create_directories(Assets() / "scenes");
        std::filesystem::copy_file(
            std::filesystem::path(SHATTER_ASSETS_DIR) / "templates" / "Adsmanager.json",
            Assets() / "templates" / "Adsmanager.json");
        world_ = std::make_unique<engine::World>(types_, engine::WorldDesc{Assets()});
        world_->SetService(&store_);
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);
    }
    ~AdsTestWorld() {
        loop_->Shutdown();
        loop_.reset();
        world_.reset();
    }

    std::filesystem::path Assets() const { return dir_.Path() / "assets"; }
    /// Writes assets/scenes/NAME.json.
    void WriteScene(const std::string& name, const std::string& text) const {
        std::ofstream(Assets() / "scenes" / (name + ".json")) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) const {
        std::ofstream(Assets() / "templates" / (name + ".json")) << text;
    }

    engine::World& World() { return *world_; }
    engine::SettingsStore& Store() { return store_; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_->RunFrame();
        }
    }

private:
    engine::test::TempDir dir_;
    engine::SettingsStore store_;
    engine::TypeRegistry types_;
    engine::FixedClock clock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace game::test
