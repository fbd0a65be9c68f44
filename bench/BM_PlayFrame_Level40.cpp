#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/shatter-bot/AimPolicy.h"
#include "bench/AllocationCounter.h"
#include "bench/Level40.h"
#include "bench/ThreadCpuTime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/level/LevelInfo.h"
#include "game/state/Constants.h"
#include "game/weapons/GunController.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

/// Counts the error lines logged while it lives and keeps the first; from its making on,
/// stderr shows errors only.
class ErrorWatch {
public:
    ErrorWatch()
        : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
              if (level == engine::LogLevel::Error && count_++ == 0) {
                  first_ = line;
              }
          })) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
    }
    ~ErrorWatch() { engine::Log::RemoveSink(sink_); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    /// Fails the benchmark naming the first error line; false when none was logged.
    bool FailRun(benchmark::State& state) {
        if (count_ == 0) {
            return false;
        }
        message_ = std::to_string(count_) + " error line(s), the first: " + first_;
        state.SkipWithError(message_.c_str());
        return true;
    }

private:
    int count_ = 0;
    std::string first_;
    std::string message_;
    int sink_;
};

/// One run on the Bench40 level, its error lines watched from before the game's world opens.
struct Bench40Run {
    /// Enters the level with every clip rendered; false, the run failed, when it cannot.
    bool Enter(benchmark::State& state) {
        if (const engine::Status entered =
                bench::EnterLevel40(game, bench::Level40Bottles::Shipped);
            !entered) {
            state.SkipWithError(entered.Error().c_str());
            return false;
        }
        // The long clips render on a worker at start-up; on a busy machine that may still run.
        game.World().Require<engine::AudioEngine>().Clips().WaitUntilReady();
        return true;
    }

    ErrorWatch errors;
    game::test::GameWorld game;
};

/// Runs one frame; its CPU milliseconds, with the heap allocations it made added to
/// `allocations`.
double TimedFrame(game::test::GameWorld& game, uint64_t& allocations) {
    const uint64_t before = bench::AllocationCount();
    const double start = bench::ThreadCpuMs();
    {
        const bench::AllocationTrace trace;
        game.Frames(1);
    }
    const double end = bench::ThreadCpuMs();
    allocations += bench::AllocationCount() - before;
    return end - start;
}

// The Bench40 level (shipped furniture, every kind of bottle template with its shipped
// collider) played by shatter-bot's aim policy through the input a player's swipes and fire
// button fill: aiming, shots, breaks with their shards and coins, blasts, reloads, frames with
// an empty magazine, and the level's dialog at the end. All game logic, physics, UI, animation
// and particles of each frame, headless, in this thread's CPU time; the policy's own work
// between frames is not timed.
// A logged error line fails the run. p50/p99 over every frame of the play; allocations per
// frame over the frames at least a second after any shot ("quiet": aiming, waiting, reloads,
// the dialog), per shot over the whole play, and per break over the frames in which something
// broke (shards, coins and effects made there).
void BM_PlayFrame_Level40(benchmark::State& state) {
    Bench40Run run;
    if (!run.Enter(state)) {
        return;
    }
    game::test::GameWorld& game = run.game;
    engine::World& world = game.World();
    engine::GameObject& level = *world.Find("Levels/Level1");
    std::vector<engine::RigidBody*> bodies;
    level.GetComponent<game::LevelInfo>()->breakableObjectsParent->GetComponentsInChildren(bodies,
                                                                                           false);
    const auto asleep = std::count_if(bodies.begin(), bodies.end(),
                                      [](const engine::RigidBody* b) { return b->IsSleeping(); });
    bot::AimPolicy policy(level);
    game.Input().Play(engine::InputScript());

    constexpr int kMaxFrames = 60 * 150;
    constexpr int kFramesAfterDialog = 120;
    constexpr int kQuietFrames = 60;
    std::vector<double> frameMs;
    frameMs.reserve(kMaxFrames);
    uint64_t allAllocations = 0;
    uint64_t quietAllocations = 0;
    uint64_t breakAllocations = 0;  // in the frames where something broke
    int quietFrames = 0;
    int quietFramesAllocating = 0;
    int lastShotFrame = -kQuietFrames;
    int dialogFrame = -1;
    for (auto _ : state) {
        for (int i = 0; i < kMaxFrames && (dialogFrame < 0 || i < dialogFrame + kFramesAfterDialog);
             ++i) {
            policy.Step(world, game.Input());
            const int shotsBefore = game::Constants::totalBulletUsedInLevel;
            const int brokenBefore = game::Constants::targetHitCounter;
            uint64_t allocations = 0;
            frameMs.push_back(TimedFrame(game, allocations));
            allAllocations += allocations;
            if (game::Constants::targetHitCounter != brokenBefore) {
                breakAllocations += allocations;
            }
            if (game::Constants::totalBulletUsedInLevel != shotsBefore) {
                lastShotFrame = i;
            } else if (i - lastShotFrame > kQuietFrames) {
                quietAllocations += allocations;
                ++quietFrames;
                quietFramesAllocating += allocations > 0 ? 1 : 0;
            }
            if (dialogFrame < 0 &&
                (world.Find("UI/CompleteDialog") || world.Find("UI/FailDialog"))) {
                dialogFrame = i;
            }
        }
    }
    if (run.errors.FailRun(state)) {
        return;
    }
    const int shots = game::Constants::totalBulletUsedInLevel;
    state.counters["p50_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["worst_ms"] = Percentile(frameMs, 1.0);
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["shots"] = shots;
    state.counters["broken"] = game::Constants::targetHitCounter;
    state.counters["asleep_at_start"] = static_cast<double>(asleep);
    state.counters["completed"] = world.Find("UI/CompleteDialog") ? 1 : 0;
    state.counters["allocs_quiet_frame"] =
        quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0.0;
    state.counters["quiet_frames_allocating"] = quietFramesAllocating;
    state.counters["allocs_per_shot"] =
        shots ? static_cast<double>(allAllocations - quietAllocations) / shots : 0.0;
    state.counters["allocs_per_break"] =
        game::Constants::targetHitCounter
            ? static_cast<double>(breakAllocations) / game::Constants::targetHitCounter
            : 0.0;
}
BENCHMARK(BM_PlayFrame_Level40)->Iterations(1)->Unit(benchmark::kMillisecond);

// The handgun's magazine shot empty again and again on the Bench40 level (shots at whatever
// the view rests on), then the frames in which it stays empty: the automatic reload's delay and
// its animation, a reload routine started in each of them. p50/p99 and allocations per frame
// over those frames only.
void BM_EmptyMagazine_Level40(benchmark::State& state) {
    Bench40Run run;
    if (!run.Enter(state)) {
        return;
    }
    game::test::GameWorld& game = run.game;
    const auto* gun = game.World().FindFirstActive<game::GunController>();
    if (!gun || gun->CurrentAmmo() == 0) {
        state.SkipWithError("no loaded gun in the level");
        return;
    }
    constexpr int kMagazines = 5;
    constexpr int kShotFrames = 20;
    constexpr int kMaxFramesEmpty = 60 * 10;
    std::vector<double> emptyMs;
    uint64_t emptyAllocations = 0;
    for (auto _ : state) {
        for (int magazine = 0; magazine < kMagazines; ++magazine) {
            for (int shot = 0; gun->CurrentAmmo() > 0 && shot < 100; ++shot) {
                engine::InputScript press;
                press.Press(0, "Fire1").Release(1, "Fire1");
                game.Input().Play(std::move(press));
                game.Frames(kShotFrames);
            }
            for (int i = 0; gun->CurrentAmmo() == 0 && i < kMaxFramesEmpty; ++i) {
                emptyMs.push_back(TimedFrame(game, emptyAllocations));
            }
        }
    }
    if (run.errors.FailRun(state)) {
        return;
    }
    state.counters["p50_ms"] = Percentile(emptyMs, 0.5);
    state.counters["p99_ms"] = Percentile(emptyMs, 0.99);
    state.counters["empty_frames"] = static_cast<double>(emptyMs.size());
    state.counters["allocs_per_frame"] =
        emptyMs.empty() ? 0.0 : static_cast<double>(emptyAllocations) / emptyMs.size();
}
BENCHMARK(BM_EmptyMagazine_Level40)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Bench40 level's forty bottles standing on their furniture, kept awake (woken before every
// frame, as a blast nearby would): what each awake bottle costs the physics step. Under
// callgrind, engine::PhysicsWorld::OnFixedStep's instructions over `steps` and `awake` give
// the cost per bottle and step. No input: nothing is shot.
void BM_AwakeBottles_Level40(benchmark::State& state) {
    Bench40Run run;
    if (!run.Enter(state)) {
        return;
    }
    game::test::GameWorld& game = run.game;
    engine::GameObject& level = *game.World().Find("Levels/Level1");
    std::vector<engine::RigidBody*> bodies;
    level.GetComponent<game::LevelInfo>()->breakableObjectsParent->GetComponentsInChildren(bodies,
                                                                                           false);
    constexpr int kFrames = 600;
    std::vector<double> frameMs;
    uint64_t allocations = 0;
    const double timeBefore = game.World().Time().GameTime();
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            for (engine::RigidBody* body : bodies) {
                body->WakeUp();
            }
            frameMs.push_back(TimedFrame(game, allocations));
        }
    }
    if (run.errors.FailRun(state)) {
        return;
    }
    const auto standing = std::count_if(bodies.begin(), bodies.end(), [](engine::RigidBody* b) {
        return b->Xform().Up().y > 0.99f;
    });
    state.counters["p50_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["awake"] = static_cast<double>(bodies.size());
    state.counters["standing"] = static_cast<double>(standing);
    state.counters["steps"] =
        std::round((game.World().Time().GameTime() - timeBefore) / engine::Time::kFixedStep);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
}
BENCHMARK(BM_AwakeBottles_Level40)->Iterations(1)->Unit(benchmark::kMillisecond);

// The copies a shot or a break makes, each made high above the Bench40 level, live for a
// frame and removed, again and again: heap allocations per copy (its two frames included)
// once the first uses are past, per template. Pooled copies cost none; casings and coins are
// pooled too but stay where they fall in a play, so there each shot builds a new one.
void BM_TemplateCopies_Level40(benchmark::State& state) {
    Bench40Run run;
    if (!run.Enter(state)) {
        return;
    }
    game::test::GameWorld& game = run.game;
    engine::World& world = game.World();
    constexpr int kFirstUses = 3;
    constexpr int kCopies = 20;
    const engine::Vec3 overhead(0.0f, 100.0f, 0.0f);
    for (auto _ : state) {
        for (const char* name : {"PlayerBullet", "BulletCasing", "BulletImpact", "Coin",
                                 "CoinSparkle", "GlassShatter", "GlassBurst"}) {
            uint64_t allocations = 0;
            for (int i = 0; i < kFirstUses + kCopies; ++i) {
                const uint64_t before = bench::AllocationCount();
                const bench::AllocationTrace trace;
                engine::WeakRef<engine::GameObject> copy =
                    world.Instantiate(name, overhead, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
                game.Frames(1);
                if (engine::GameObject* live = copy.Get()) {
                    world.Destroy(*live);
                }
                game.Frames(1);
                allocations += i < kFirstUses ? 0 : bench::AllocationCount() - before;
            }
            state.counters[std::string("allocs_per_") + name] =
                static_cast<double>(allocations) / kCopies;
        }
    }
    run.errors.FailRun(state);
}
BENCHMARK(BM_TemplateCopies_Level40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
