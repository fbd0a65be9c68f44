#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/anim/AnimSetup.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/fx/FxSetup.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The animation phase of a busy frame: 40 gun animators on the game's handgun controller
// (states spread over idle, walk, run and aim, half with the empty-magazine layer blended in)
// and about 2,000 live particles from four looping emitters that keep dying and being born.
void BM_AnimatorsParticles(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::RegisterAnimComponents(types);
    engine::RegisterFxComponents(types);
    engine::World world(types, {SHATTER_ASSETS_DIR});
    engine::AnimationSystem& animation = engine::InstallAnimation(world);
    engine::FxSystem& fx = engine::InstallFx(world);
    engine::FixedClock clock;
    engine::FrameLoop loop(world, clock);

    std::vector<engine::Animator*> guns;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& gun = world.CreateObject("Gun");
        // Kept inactive until the child objects exist and the controller is named, so that
        // activation finds the complete setup.
        gun.SetActive(false);
        engine::GameObject& body = world.CreateObject("Body", &gun.Xform());
        world.CreateObject("Slide", &body.Xform());
        world.CreateObject("Magazine", &body.Xform());
        engine::Animator& animator = gun.AddComponent<engine::Animator>();
        animator.controller = "Handgun";
        gun.SetActive(true);
        guns.push_back(&animator);
    }
    for (int i = 0; i < 40; ++i) {
        static constexpr const char* kBools[] = {"Walk", "Run", "Aim"};
        // With i % 4, ten guns each walk (0), run (1) and aim (2); 3 sets no flag and would index
        // past kBools.
        if (i % 4 != 3) {
            guns[i]->SetBool(kBools[i % 4], true);
        }
        // Even indices have i % 4 equal to 0 or 2, so the blended layer falls on the Walk and Aim
        // guns.
        if (i % 2 == 0) {
            guns[i]->SetBool("Out Of Ammo Slider", true);
            guns[i]->SetLayerWeight(1, 0.5f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& emitter = world.CreateObject("Sparks");
        emitter.SetActive(false);
        engine::ParticleSystem& p = emitter.AddComponent<engine::ParticleSystem>();
        // Room above the steady count: 250 births a second living 2 s on average hold about 500
        // particles, and at the longest life, 2.2 s, 550, so the cap does not throttle births.
        p.maxParticles = 600;
        p.looping = true;
        p.rate = 250.0f;
        p.lifetime = {1.8f, 2.2f};
        p.gravity = 0.3f;
        p.drag = 0.2f;
        p.spread = 60.0f;
        emitter.SetActive(true);
    }
    // At 1/60 s a frame this is 3 s, longer than the 2.2 s maximum life, so deaths already balance
    // births when timing starts.
    for (int i = 0; i < 180; ++i) {
        loop.RunFrame();  // starts run, emitters reach their steady count
    }

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        animation.OnAnimate(kFrame);
        fx.OnAnimate(kFrame);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["animators"] = static_cast<double>(animation.AnimatorCount());
    state.counters["live_particles"] = static_cast<double>(fx.LiveParticleCount());
}
BENCHMARK(BM_AnimatorsParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
