// Particles: bursts within the cap, lifetimes, gravity, size and colour over life, the draw
// list handed to the renderer, time scale 0, removal when done, and bad fields falling back.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/fx/FxSetup.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

// Checks particles by running frames of a small world and reading back the component's live count
// and the draw list. Make sets the fields while the object is inactive and then activates it,
// which is when the fields are checked and the burst goes out. The live count can be read at once
// after that; the draw list is read after at least one frame. The clock advances 1/60 s a frame,
// so frame counts stand for times.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : world(Types(), {}), fx(InstallFx(world)), loop(world, clock) {}

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            RegisterFxComponents(t);
            return t;
        }();
        return types;
    }

    template <class Setup>
    ParticleSystem& Make(Setup setup) {
        GameObject& object = world.CreateObject("Burst");
        object.SetActive(false);
        ParticleSystem& p = object.AddComponent<ParticleSystem>();
        setup(p);
        object.SetActive(true);
        return p;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame();
        }
    }

    // The order matters: fx is installed into world, and loop is built from world and clock, so
    // each must be declared after what it uses.
    World world;
    FxSystem& fx;
    FixedClock clock;
    FrameLoop loop;
};

TEST_F(ParticleTest, BurstIsCappedLivesItsLifetimeAndLeavesTheDrawList) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.maxParticles = 100;
        s.burst = 500;
        s.lifetime = {0.5f, 0.5f};
        s.blend = "additive";
    });
    EXPECT_EQ(p.AliveCount(), 100);
    RunFrames(1);
    ASSERT_EQ(fx.DrawList().size(), 1u);
    EXPECT_EQ(fx.DrawList()[0].count, 100u);
    EXPECT_EQ(fx.DrawList()[0].blend, ParticleBlend::Additive);
    EXPECT_EQ(fx.LiveParticleCount(), 100u);
    // 31 frames in all, about 0.52 s, just past the fixed 0.5 s lifetime.
    RunFrames(30);
    EXPECT_EQ(p.AliveCount(), 0);
    EXPECT_TRUE(fx.DrawList().empty());
}

TEST_F(ParticleTest, GravitySizeAndColourFollowTheParticleLife) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 1;
        s.speed = {0.0f, 0.0f};
        s.gravity = 1.0f;
        s.lifetime = {2.0f, 2.0f};
        s.size = {0.2f, 0.2f};
        s.sizeAtEnd = 0.0f;
        s.color = {1, 0, 0, 1};
        s.colorAtEnd = {0, 0, 1, 0};
    });
    p.Xform().SetPosition({0, 10, 0});
    // Make's burst went out before the move, so it is dropped and one particle emitted at the new
    // height.
    p.Clear();
    p.Emit(1);
    RunFrames(60);  // one second: half its life, fallen about g/2
    const ParticleInstance& q = fx.DrawList().at(0).instances[0];
    // Expects about 5.1. Stepping the fall in 1/60 s frames may miss the exact curve by about 9.81
    // / 120 = 0.08, which the tolerance covers.
    EXPECT_NEAR(q.position.y, 10.0f - 9.81f / 2.0f, 0.1f);
    EXPECT_NEAR(q.size, 0.1f, 1e-3f);
    EXPECT_NEAR(q.color.x, 0.5f, 1e-3f);
    EXPECT_NEAR(q.color.z, 0.5f, 1e-3f);
    EXPECT_NEAR(q.color.w, 0.5f, 1e-3f);
}

TEST_F(ParticleTest, LoopingRateKeepsASteadyCountAndTimeScaleZeroFreezes) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.maxParticles = 1000;
        s.looping = true;
        s.rate = 100.0f;
        s.lifetime = {1.0f, 1.0f};
    });
    // Two seconds: the first fills up to rate times lifetime, 100 x 1 = 100, and in the second
    // births and deaths balance.
    RunFrames(120);
    EXPECT_NEAR(p.AliveCount(), 100, 3);
    const Vec3 before = fx.DrawList().at(0).instances[0].position;
    const int alive = p.AliveCount();
    world.Time().SetTimeScale(0.0f);
    // In 30 running frames about 50 particles would be born and 50 die, leaving the count much the
    // same; the unchanged position is what shows the freeze.
    RunFrames(30);
    EXPECT_EQ(p.AliveCount(), alive);
    EXPECT_EQ(fx.DrawList().at(0).instances[0].position, before);
}

TEST_F(ParticleTest, DestroysItsObjectWhenDoneIfAsked) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 20;
        s.lifetime = {0.2f, 0.3f};
        s.destroyWhenDone = true;
    });
    // Taken before the frames run, since p is gone with its object by the end.
    WeakRef<GameObject> object(p.Owner());
    RunFrames(70);  // the cycle ends at 1 s; the last particle died before
    EXPECT_FALSE(object.IsAlive());
    EXPECT_TRUE(fx.DrawList().empty());
}

TEST_F(ParticleTest, BadFieldsFallBackWithALineNamingThem) {
    LogCapture log;
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.maxParticles = 50000;
        s.lifetime = {2.0f, 1.0f};
        s.blend = "glow";
        s.burst = 20000;
    });
    EXPECT_TRUE(log.Contains("ParticleSystem on \"Burst\": field \"maxParticles\""));
    EXPECT_TRUE(log.Contains("ParticleSystem on \"Burst\": field \"lifetime\""));
    EXPECT_TRUE(log.Contains("field \"blend\": \"glow\" is not alpha or additive"));
    // A burst of 20000 fills the cap in force, so the count shows that the bad 50000 fell back to
    // kMaxParticles.
    EXPECT_EQ(p.AliveCount(), ParticleSystem::kMaxParticles);
}

}  // namespace
}  // namespace engine
