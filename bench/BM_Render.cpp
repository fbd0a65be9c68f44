// The renderer's CPU cost per frame on the demo scene (40 glass bottles, the shelf, the gun,
// the HUD), set up as the game sets up a world: gathering and planning alone (the null
// backend, as headless runs draw), and the GL submission on an offscreen context; and whole
// frames of a 40-bottle game level, drawn and finished, and how many fragments such a frame
// shades. Counters give the frame's draw calls and instances.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Level40.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopRuntime.h"
#include "game/GameSetup.h"

namespace {

void Report(benchmark::State& state, const engine::RenderStats& stats) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_calls"] = stats.shadowDrawCalls;
    state.counters["ui_calls"] = stats.uiDrawCalls;
    state.counters["instances"] = stats.instances;
}

// Gather and plan: what the render system does on the CPU before any GL call.
void BM_RenderPlanDemo(benchmark::State& state) {
    engine::TypeRegistry types;
    game::RegisterAllComponents(types);
    engine::World world(types, {SHATTER_ASSETS_DIR});
    game::InstallGameSystems(world, {});
    world.Require<engine::UiSystem>().EnableDrawing();
    engine::NullRenderer renderer;
    auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>(world, renderer));
    world.Scenes().LoadSceneNow("Demo");
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    for (int i = 0; i < 3; ++i) {
        loop.RunFrame();
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        render.OnRender();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
    Report(state, renderer.Stats());
}
BENCHMARK(BM_RenderPlanDemo)->Unit(benchmark::kMicrosecond);

// A hidden window without vsync (offscreen unless SDL_VIDEODRIVER says otherwise); null, with
// the benchmark skipped, when none can be had.
std::unique_ptr<engine::DesktopRuntime> OpenHiddenDesktop(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DesktopDesc desc;
    desc.window.hidden = true;
    desc.window.vsync = false;
    desc.assetsDir = SHATTER_ASSETS_DIR;
    engine::Result<std::unique_ptr<engine::DesktopRuntime>> desktop =
        engine::DesktopRuntime::Open(desc);
    if (!desktop) {
        state.SkipWithError(desktop.Error().c_str());
        return nullptr;
    }
    return std::move(desktop).Value();
}

// The GL renderer issuing the gathered demo frame, timed up to its last call returning (the
// GPU's own work is left out: the pipeline is drained between frames, untimed). On Mesa's
// software renderer the driver shades vertices inside these calls and waits for its own
// rasteriser; GALLIUM_NOOP=1 swaps in Mesa's no-op driver, leaving the cost of the GL calls
// themselves, as a GPU driver would see them.
void BM_RenderSubmitDemoGl(benchmark::State& state) {
    auto desktop = OpenHiddenDesktop(state);
    if (!desktop) {
        return;
    }
    engine::TypeRegistry types;
    game::RegisterAllComponents(types);
    engine::World world(types, {SHATTER_ASSETS_DIR});
    desktop->AttachWindow(world);
    game::InstallGameSystems(world, {});
    world.Require<engine::UiSystem>().EnableDrawing();
    desktop->AttachRenderer(world);
    world.Scenes().LoadSceneNow("Demo");
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);
    for (int i = 0; i < 5; ++i) {
        loop.RunFrame();  // uploads and shader variants out of the way
    }
    const engine::RenderFrame& frame = desktop->Render()->LastFrame();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        desktop->Renderer().Render(frame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        glFinish();
    }
    Report(state, desktop->Renderer().Stats());
}
BENCHMARK(BM_RenderSubmitDemoGl)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Whole frames of a 40-bottle level with the bottles at rest: game logic, physics, UI and the
// GL frame presented and finished, as a player waiting to aim sees them. Offscreen by default;
// SDL_VIDEODRIVER=x11 under xvfb-run times the X server's frames.
// The 40-bottle level drawn in a hidden window: false, with the benchmark skipped, when no
// window can be had or the level does not load. The game world, declared after the window,
// goes first.
struct DrawnLevel40 {
    std::unique_ptr<engine::DesktopRuntime> desktop;
    std::unique_ptr<game::test::GameWorld> game;

    bool Enter(benchmark::State& state) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        desktop = OpenHiddenDesktop(state);
        if (!desktop) {
            return false;
        }
        game = std::make_unique<game::test::GameWorld>();
        desktop->AttachWindow(game->World());
        game->World().Require<engine::UiSystem>().EnableDrawing();
        desktop->AttachRenderer(game->World());
        if (const engine::Status entered =
                bench::EnterLevel40(*game, bench::Level40Bottles::Templates);
            !entered) {
            state.SkipWithError(entered.Error().c_str());
            return false;
        }
        return true;
    }
};

void BM_FrameGl_Level40(benchmark::State& state) {
    DrawnLevel40 level;
    if (!level.Enter(state)) {
        return;
    }
    engine::DesktopRuntime* desktop = level.desktop.get();
    game::test::GameWorld& game = *level.game;
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Frames(1);
        glFinish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["p50_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
    Report(state, desktop->Renderer().Stats());
}
BENCHMARK(BM_FrameGl_Level40)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Fragments per screen pixel in a frame of the 40-bottle level at 1280 x 720, two counts:
// "rasterized" is every fragment handed to a fragment shader as the driver's pipeline
// statistics count them (Mesa's software GL counts whole 4 x 4 blocks before the depth test),
// "shaded" those that pass the depth test and are shaded (an occlusion count: the fragment
// shaders test depth first). Shadow map, opaque, sky, glass, particles and UI all count; the
// frame's time is BM_FrameGl_Level40's.
void BM_FragmentsPerPixel_Level40(benchmark::State& state) {
    DrawnLevel40 level;
    if (!level.Enter(state)) {
        return;
    }
    engine::DesktopRuntime* desktop = level.desktop.get();
    const engine::RenderFrame& frame = desktop->Render()->LastFrame();
    GLuint queries[2] = {};
    glGenQueries(2, queries);
    GLuint64 rasterized = 0;
    GLuint64 shaded = 0;
    for (auto _ : state) {
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
        glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
        desktop->Renderer().Render(frame);
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &rasterized);
        glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &shaded);
    }
    glDeleteQueries(2, queries);
    const double pixels = static_cast<double>(frame.width) * frame.height;
    state.counters["rasterized_per_pixel"] = static_cast<double>(rasterized) / pixels;
    state.counters["shaded_per_pixel"] = static_cast<double>(shaded) / pixels;
    state.counters["width"] = frame.width;
    state.counters["height"] = frame.height;
    Report(state, desktop->Renderer().Stats());
}
BENCHMARK(BM_FragmentsPerPixel_Level40)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
