#pragma once
// A headless world with the UI subsystem and every UI component registered, loading scene
// text written to a temporary assets folder: the fixture of the UI and input tests.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

class UiWorld {
public:
    /// registerMore: registers the test's own component types before the world is made.
    template <class F>
    explicit UiWorld(F registerMore) {
        static int counter = 0;
        assets_ = std::filesystem::temp_directory_path() /
                  ("shatter-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(assets_ / "scenes");
        RegisterUiComponents(types);
        registerMore(types);
        world = std::make_unique<World>(types, WorldDesc{assets_});
        ui = &world->AddSystem(std::make_unique<UiSystem>(*world));
        loop = std::make_unique<FrameLoop>(*world, clock);
    }
    UiWorld() : UiWorld([](TypeRegistry&) {}) {}
    ~UiWorld() {
        loop.reset();
        world.reset();
        std::filesystem::remove_all(assets_);
    }

    /// Loads the scene text now; false when the file was refused.
    bool Load(const std::string& sceneText) {
        std::ofstream(assets_ / "scenes" / "Test.json") << sceneText;
        return world->Scenes().LoadSceneNow("Test");
    }

    GameObject& Object(const std::string& path) {
        GameObject* found = world->Find(path);
        if (!found) {
            throw std::runtime_error("no active object " + path);
        }
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* found = Object(path).GetComponent<T>();
        if (!found) {
            throw std::runtime_error("no such component on " + path);
        }
        return *found;
    }
    /// The screen-pixel centre of a widget at the last layout.
    Vec2 CentreOf(const std::string& path) { return Get<UiRect>(path).ScreenBox().Center(); }

    /// A press and release at one point in the same frame.
    void Tap(Vec2 position) {
        ui->PointerDown(0, position);
        ui->PointerUp(0, position);
    }

    TypeRegistry types;
    std::unique_ptr<World> world;
    UiSystem* ui = nullptr;
    FixedClock clock;
    std::unique_ptr<FrameLoop> loop;

private:
    std::filesystem::path assets_;
};

}  // namespace engine::test
