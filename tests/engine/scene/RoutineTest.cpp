// Timed routines and delayed calls at time scales 1, 0 and 0.5; ending with their owner;
// several routines of one component side by side.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/RoutineFramePool.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

constexpr Message<> kTick{"Tick"};

struct Waiter : Component {
    static constexpr const char* kTypeName = "Waiter";
    static void Reflect(TypeBuilder<Waiter>& t) { t.Operation(kTick, &Waiter::Tick); }

    std::vector<std::string> marks;
    int ticks = 0;

    void Tick() { ++ticks; }

    Routine GameWait(std::string name, float seconds) {
        marks.push_back(name + ":begin");
        co_await WaitSeconds{seconds};
        marks.push_back(name + ":end@" + std::to_string(World().Time().FrameCount()));
    }
    Routine RealWait(float seconds) {
        co_await WaitRealtime{seconds};
        marks.push_back("real:end@" + std::to_string(World().Time().FrameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            marks.push_back("frame@" + std::to_string(World().Time().FrameCount()));
        }
    }
};

// A world with one Waiter on one object, ten frames a second.
struct WaiterWorld {
    WaiterWorld() : world(Types(), {}), loop(world, clock) {
        object = &world.CreateObject("W");
        waiter = &object->AddComponent<Waiter>();
    }
    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            t.Register<Waiter>();
            return t;
        }();
        return types;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame();
        }
    }

    World world;
    FixedClock clock{0.1};  // ten frames a second keeps the frame numbers readable
    FrameLoop loop;
    GameObject* object;
    Waiter* waiter;
};

class RoutineTest : public ::testing::Test, protected WaiterWorld {};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndResumesByTimeScale) {
    struct Case {
        float scale;
        const char* expectedEnd;  // frame of resumption for a 0.5 s game-time wait
    };
    for (const Case& c : {Case{1.0f, "a:end@5"}, Case{0.5f, "a:end@10"}}) {
        WaiterWorld fresh;
        fresh.world.Time().SetTimeScale(c.scale);
        fresh.waiter->StartRoutine(fresh.waiter->GameWait("a", 0.5f));
        EXPECT_EQ(fresh.waiter->marks, std::vector<std::string>{"a:begin"});
        fresh.Frames(12);
        ASSERT_EQ(fresh.waiter->marks.size(), 2u) << "scale " << c.scale;
        EXPECT_EQ(fresh.waiter->marks[1], c.expectedEnd) << "scale " << c.scale;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeButNotRealTimeOrFrames) {
    world.Time().SetTimeScale(0.0f);
    waiter->StartRoutine(waiter->GameWait("g", 0.2f));
    waiter->StartRoutine(waiter->RealWait(0.2f));
    waiter->StartRoutine(waiter->Frames());
    waiter->Invoke(kTick, 0.1f);
    Frames(20);
    EXPECT_EQ(waiter->ticks, 0) << "a delayed call holds at time scale 0";
    EXPECT_EQ(waiter->marks,
              (std::vector<std::string>{"g:begin", "frame@1", "real:end@2", "frame@2", "frame@3"}));
    world.Time().SetTimeScale(1.0f);
    Frames(3);
    EXPECT_EQ(waiter->ticks, 1);
    EXPECT_EQ(waiter->marks.back(), "g:end@22");
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameAndSideBySideRoutinesKeepStartOrder) {
    waiter->StartRoutine(waiter->GameWait("first", 0.0f));
    waiter->StartRoutine(waiter->GameWait("second", 0.0f));
    EXPECT_EQ(waiter->marks.size(), 2u) << "a 0 s wait never resumes in the frame it began";
    Frames(1);
    EXPECT_EQ(waiter->marks, (std::vector<std::string>{"first:begin", "second:begin", "first:end@1",
                                                       "second:end@1"}));
}

// A routine started in every frame while the earlier ones still wait, as a reload is started
// each frame of an empty magazine: each ends on time, and in the steady frames each start
// takes the frame the last end gave back instead of a new one from the heap.
TEST_F(RoutineTest, RoutinesStartedEveryFrameSideBySideReuseTheFramesOfThoseThatEnded) {
    constexpr int kStarts = 30;
    std::vector<size_t> cachedAfterStart;
    for (int i = 0; i < kStarts; ++i) {
        waiter->StartRoutine(waiter->GameWait("r", 0.5f));  // five alive at a time
        cachedAfterStart.push_back(RoutineFramePool::CachedBlocks());
        Frames(1);
    }
    for (int i = 10; i < kStarts; ++i) {
        EXPECT_EQ(cachedAfterStart[i], cachedAfterStart[10]) << "start " << i;
    }
    const size_t steady = cachedAfterStart.back();
    Frames(10);
    EXPECT_EQ(std::count(waiter->marks.begin(), waiter->marks.end(), "r:end@5"), 1);
    EXPECT_EQ(waiter->marks.back(), "r:end@34");
    EXPECT_EQ(waiter->marks.size(), 2u * kStarts);
    EXPECT_EQ(RoutineFramePool::CachedBlocks(), steady + 5) << "the last five frames kept";
}

TEST_F(RoutineTest, RoutinesEndWithOwnerDeactivationAndDestroyInvokesWithDestroy) {
    waiter->StartRoutine(waiter->GameWait("a", 0.3f));
    waiter->InvokeRepeating(kTick, 0.0f, 0.1f);
    Frames(2);
    EXPECT_EQ(waiter->ticks, 2);
    EXPECT_TRUE(waiter->IsInvoking(kTick));
    object->SetActive(false);
    object->SetActive(true);
    Frames(5);
    EXPECT_EQ(waiter->marks, std::vector<std::string>{"a:begin"})
        << "deactivating the object ends its routines";
    EXPECT_EQ(waiter->ticks, 7) << "delayed calls go on";
    waiter->CancelInvoke(kTick);
    EXPECT_FALSE(waiter->IsInvoking(kTick));
    waiter->Invoke(kTick, 0.1f);
    waiter->StartRoutine(waiter->GameWait("b", 0.1f));
    world.Destroy(*object);
    Frames(3);  // the owner is freed at the end of the first frame; nothing may touch it
    EXPECT_EQ(world.Scheduler().ActiveCount(), 0u);
}

TEST_F(RoutineTest, UnknownInvokeIsAnErrorNamingObjectAndOperation) {
    LogCapture log;
    waiter->Invoke(Message<>{"Nope"}, 1.0f);
    EXPECT_EQ(log.Count("Invoke: Waiter on \"W\" has no operation \"Nope\""), 1);
}

}  // namespace
}  // namespace engine
