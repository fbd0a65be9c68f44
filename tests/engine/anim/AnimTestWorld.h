#pragma once
// A world for animation tests: an assets folder of its own holding the controller files a test
// writes, the animation and tween systems installed, a fixed 1/60 s clock, and a component
// that counts the animation events it receives.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "engine/anim/AnimSetup.h"
#include "engine/anim/Animator.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine::test {

/// Records the animation events sent to its object, in order.
struct EventProbe final : Component {
    static constexpr const char* kTypeName = "EventProbe";
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Count(int n) { calls.push_back(fmt::format("Count {}", n)); }
    static void Reflect(TypeBuilder<EventProbe>& t) {
        t.Operation("Hit", &EventProbe::Hit);
        t.Operation("Count", &EventProbe::Count);
    }
};

class AnimTestWorld {
public:
    AnimTestWorld() : assets_(MakeAssetsDir()), world(Types(), {assets_}), loop(world, clock) {
        InstallAnimation(world);
    }
    ~AnimTestWorld() {
        loop.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            RegisterAnimComponents(t);
            t.Register<EventProbe>();
            return t;
        }();
        return types;
    }

    /// Writes assets/animators/NAME.json.
    void WriteController(std::string_view name, std::string_view json) {
        std::ofstream(assets_ / "animators" / (std::string(name) + ".json")) << json;
    }

    /// An object with the named children (paths below it), carrying a T whose fields are set
    /// by `setup` before it comes to life.
    template <class T, class Setup>
    T& Make(std::string name, std::initializer_list<const char*> children, Setup setup) {
        GameObject& object = world.CreateObject(std::move(name));
        object.SetActive(false);
        for (const char* child : children) {
            world.CreateObject(child, &object.Xform());
        }
        T& component = object.AddComponent<T>();
        setup(component);
        object.SetActive(true);
        return component;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame();
        }
    }

private:
    static std::filesystem::path MakeAssetsDir() {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   fmt::format("shatter-anim-{}-{}", ::getpid(), counter++);
        std::filesystem::create_directories(dir / "animators");
        return dir;
    }

    std::filesystem::path assets_;

public:
    World world;
    FixedClock clock;
    FrameLoop loop;
};

}  // namespace engine::test
