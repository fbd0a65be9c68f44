// Call order of every hook across create, enable, start, frames, physics steps, disable,
// re-enable and destroy, checked against the expected lists.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/BackgroundWorker.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/FixedClock.h"
#include "tests/support/HookRecorder.h"

namespace engine::test {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : world(Types(), {SHATTER_ASSETS_DIR}), loop(world, clock) {
        HookRecorder::log = &calls;
    }
    ~LifecycleTest() override { HookRecorder::log = nullptr; }

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            t.Register<HookRecorder>();
            return t;
        }();
        return types;
    }

    HookRecorder& Add(GameObject& object, std::string label) {
        return object.AddComponent<HookRecorder>(std::move(label));
    }

    /// Calls made by `label` only, hooks without the label.
    CallLog Of(const std::string& label) const {
        CallLog out;
        for (const std::string& c : calls) {
            if (c.rfind(label + ".", 0) == 0) {
                out.push_back(c.substr(label.size() + 1));
            }
        }
        return out;
    }

    CallLog Take() { return std::exchange(calls, {}); }

    CallLog calls;
    World world;
    FixedClock clock{0.02};  // one fixed step per frame
    FrameLoop loop;
};

TEST_F(LifecycleTest, CreateEnableStartThenFramesInPhaseOrder) {
    GameObject& object = world.CreateObject("A");
    HookRecorder& a = Add(object, "a");
    // Create and enable run synchronously on a live object.
    EXPECT_EQ(Take(), (CallLog{"a.OnCreate", "a.OnEnable"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"a.OnStart", "a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame"}));

    a.SetEnabled(false);
    loop.RunFrame();
    a.SetEnabled(true);
    // Re-enabling never starts again.
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"a.OnDisable", "a.OnEnable", "a.OnPhysicsStep", "a.OnFrame",
                               "a.OnLateFrame"}));

    world.Destroy(object);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred to the end of the frame";
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame", "a.OnDisable",
                               "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivationAndChildrenFollowParents) {
    GameObject& parent = world.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("C", &parent.Xform());
    Add(parent, "p");
    Add(child, "c");
    loop.RunFrame();
    EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";

    parent.SetActive(true);
    EXPECT_EQ(Take(), (CallLog{"p.OnCreate", "p.OnEnable", "c.OnCreate", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (CallLog{"p.OnDisable", "c.OnDisable"}));
    // Deactivated before its start: it never starts while inactive...
    loop.RunFrame();
    EXPECT_TRUE(Take().empty());
    // ...and starts once live again.
    parent.SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(Of("c"), (CallLog{"OnEnable", "OnStart", "OnPhysicsStep", "OnFrame", "OnLateFrame"}));

    // Children go with their parent: disable, then destroy, parents first.
    Take();
    world.Destroy(parent);
    world.FlushEndOfFrame();
    EXPECT_EQ(Take(), (CallLog{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedBeforeStartNeverStartsAndDelayedDestroyWaitsGameTime) {
    GameObject& early = world.CreateObject("E");
    Add(early, "e");
    world.Destroy(early);
    GameObject& late = world.CreateObject("L");
    Add(late, "l");
    world.Destroy(late, 0.1f);  // five frames of 0.02 s
    loop.RunFrame();
    EXPECT_EQ(Of("e"), (CallLog{"OnCreate", "OnEnable", "OnDisable", "OnDestroy"}));
    for (int i = 0; i < 3; ++i) {
        loop.RunFrame();
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l.OnDestroy"), 0);
    world.Time().SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        loop.RunFrame();
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l.OnDestroy"), 0)
        << "a delayed destroy holds while the time scale is 0";
    world.Time().SetTimeScale(1.0f);
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l.OnDestroy"), 1);
}

TEST_F(LifecycleTest, StartsRunInLiveOrderAndAStartActivatedRigStartsSameFrame) {
    GameObject& rig = world.CreateObject("Rig");
    rig.SetActive(false);
    Add(rig, "rig");
    GameObject& level = world.CreateObject("Level");
    Add(level, "level");
    GameObject& shop = world.CreateObject("Shop");
    HookRecorder& shopRecorder = Add(shop, "shop");
    shopRecorder.onStart = [&](HookRecorder&) { rig.SetActive(true); };
    Take();
    loop.RunFrame();
    const CallLog frame = Take();
    const CallLog expectedStart = {"level.OnStart", "shop.OnStart", "rig.OnCreate", "rig.OnEnable",
                                   "rig.OnStart"};
    ASSERT_GE(frame.size(), expectedStart.size());
    EXPECT_EQ(CallLog(frame.begin(), frame.begin() + 5), expectedStart);
    // The rig's first physics step comes after its start.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "rig.OnPhysicsStep"), 1);
}

TEST_F(LifecycleTest, ObjectsMadeOrDestroyedInsideHooks) {
    GameObject& spawner = world.CreateObject("Spawner");
    HookRecorder& s = Add(spawner, "s");
    GameObject* spawned = nullptr;
    s.onFrame = [&](HookRecorder&) {
        if (!spawned) {
            spawned = &world.CreateObject("Spawned");
            Add(*spawned, "n").onFrame = [&](HookRecorder& self) { world.Destroy(self.Owner()); };
        }
    };
    loop.RunFrame();
    // Made during OnFrame: created and enabled at once, started next frame, not framed now.
    EXPECT_EQ(Of("n"), (CallLog{"OnCreate", "OnEnable"}));
    Take();
    loop.RunFrame();
    // Starts, runs its frame, destroys itself there; the flush at the end of the frame ends it.
    EXPECT_EQ(Of("n"), (CallLog{"OnStart", "OnPhysicsStep", "OnFrame", "OnLateFrame", "OnDisable",
                                "OnDestroy"}));
}

TEST_F(LifecycleTest, SceneReloadKeepsPersistentObjectAndCreatesAllBeforeAnyStart) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("TestLifecycle"));
    GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    world.DontDestroyOnLoad(*keeper);
    EXPECT_EQ(Take(), (CallLog{"first.OnCreate", "first.OnEnable", "second.OnCreate",
                               "second.OnEnable", "keeper.OnCreate", "keeper.OnEnable"}));
    loop.RunFrame();
    Take();
    world.Scenes().LoadScene("TestLifecycle");
    loop.RunFrame();
    const CallLog reload = Take();
    // The old scene goes at the end of the frame, the new one arrives whole before any start.
    const CallLog expectedTail = {"first.OnDisable",  "first.OnDestroy", "second.OnDisable",
                                  "second.OnDestroy", "first.OnCreate",  "first.OnEnable",
                                  "second.OnCreate",  "second.OnEnable", "keeper.OnCreate",
                                  "keeper.OnEnable"};
    ASSERT_GE(reload.size(), expectedTail.size());
    EXPECT_EQ(CallLog(reload.end() - static_cast<long>(expectedTail.size()), reload.end()),
              expectedTail);
    // The persistent keeper lived through it untouched, and a second keeper came with the scene.
    EXPECT_EQ(std::count(reload.begin(), reload.end(), "keeper.OnDestroy"), 0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "TestLifecycle");
    loop.RunFrame();
    EXPECT_EQ(Take()[0], "first.OnStart");
}

TEST_F(LifecycleTest, QuitHooksRunBeforeEverythingIsDestroyed) {
    Add(world.CreateObject("A"), "a");
    loop.RunFrame();
    Take();
    world.Quit();
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(Take(), (CallLog{"a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

// Without threads, background jobs run after the frame's last hook, and what they hand to
// the main-thread queue lands at the start of the next frame, as it would from a thread.
TEST_F(LifecycleTest, BackgroundStepsRunAtTheEndOfTheFrameAndTheirResultsLandNextFrame) {
    Add(world.CreateObject("A"), "a");
    loop.RunFrame();
    Take();
    BackgroundWorker worker("test", BackgroundWorker::Mode::MainThread);
    worker.Submit([&] {
        calls.push_back("job");
        world.MainThread().Post([&] { calls.push_back("result"); });
    });
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame", "job"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (CallLog{"result", "a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame"}));
}

// In the background the loop holds its frames: no hook runs and neither game nor real time
// passes, however long the clock says they were; background jobs still run (a save
// completes). The first frame back is no longer than a frame may be.
TEST_F(LifecycleTest, ABackgroundedWorldHoldsItsFramesAndComesBackWithABoundedFrame) {
    Add(world.CreateObject("A"), "a");
    loop.RunFrame();
    Take();
    const double gameTime = world.Time().GameTime();
    const double realTime = world.Time().RealTime();
    world.NotifyApplicationPause(true);
    EXPECT_TRUE(world.IsInBackground());
    BackgroundWorker worker("test", BackgroundWorker::Mode::MainThread);
    worker.Submit([&] { calls.push_back("job"); });
    clock.SetFrameSeconds(30.0);
    for (int i = 0; i < 5; ++i) {
        loop.RunFrame();
    }
    EXPECT_EQ(Take(), CallLog{"job"});
    EXPECT_EQ(world.Time().GameTime(), gameTime);
    EXPECT_EQ(world.Time().RealTime(), realTime);

    world.NotifyApplicationPause(false);
    loop.RunFrame();
    EXPECT_EQ(world.Time().DeltaTime(), Time::kMaxFrameDelta);
    EXPECT_NEAR(world.Time().GameTime() - gameTime, Time::kMaxFrameDelta, 1e-6);
    EXPECT_NEAR(world.Time().RealTime() - realTime, Time::kMaxFrameDelta, 1e-6);
    EXPECT_EQ(Of("a").front(), "OnPhysicsStep");
}

// A hidden web page runs no frame at all while away: the first frame back still counts the
// time away as one bounded frame, so real-time waits (a splash, an ad's countdown) hold too.
TEST_F(LifecycleTest, TimeAwayPassesAsOneBoundedFrameWhenNoFrameRanInTheBackground) {
    Add(world.CreateObject("A"), "a");
    loop.RunFrame();
    const double gameTime = world.Time().GameTime();
    const double realTime = world.Time().RealTime();
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);
    clock.SetFrameSeconds(600.0);
    loop.RunFrame();
    EXPECT_NEAR(world.Time().GameTime() - gameTime, Time::kMaxFrameDelta, 1e-6);
    EXPECT_NEAR(world.Time().RealTime() - realTime, Time::kMaxFrameDelta, 1e-6);
    // Later frames are as long as the clock says again (real time is not clamped).
    loop.RunFrame();
    EXPECT_NEAR(world.Time().RealTime() - realTime, Time::kMaxFrameDelta + 600.0, 1e-6);
}

}  // namespace
}  // namespace engine::test
