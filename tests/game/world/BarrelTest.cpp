// Barrels and their blasts in a headless world with real physics: the chain of main and
// secondary blasts, what a blast pushes and breaks, the sounds and effects of a direct hit,
// a burst that several blasts reach at once, and the fuel barrel's delayed blast with its
// wreck, its chain and the ground explosion found by a downward ray.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/state/Constants.h"
#include "game/world/Explosion.h"
#include "game/world/ExplosiveBarrelScript.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

using engine::Vec3;

/// The game's world with helpers to lay out barrels and count what their blasts leave.
class BarrelWorld {
public:
    /// A static floor whose top is at height y (untagged: bottles do not break on it).
    void Floor(float y = 0.0f) {
        engine::GameObject& floor = World().CreateObject("Floor");
        floor.Xform().SetPosition({0, y - 0.1f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({60, 0.2f, 60});
    }
    engine::GameObject& Spawn(const char* templateName, Vec3 at) {
        engine::GameObject* object =
            World().Instantiate(templateName, at, engine::Quat(1, 0, 0, 0));
        EXPECT_NE(object, nullptr) << templateName;
        return *object;
    }
    /// A barrel built in code: a 0.5 m box, radius 2.5, effect "BarrelBlast", one sound.
    Explosion& CodeBarrel(Vec3 at, bool withBody) {
        engine::GameObject& barrel = World().CreateObject("CodeBarrel");
        barrel.SetTag("Barrel");
        barrel.Xform().SetPosition(at);
        barrel.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.8f, 0.5f});
        if (withBody) {
            barrel.AddComponent<engine::RigidBody>().SetUseGravity(false);
        }
        auto& blast = barrel.AddComponent<Explosion>();
        blast.Force = 300;
        blast.Radius = 2.5f;
        blast.Sounds = {"Explosion"};
        blast.explosiveParticles = {"BarrelBlast"};
        return blast;
    }
    /// A fuel barrel built in code with the code defaults, static unless withBody.
    ExplosiveBarrelScript& CodeFuelBarrel(Vec3 at) {
        engine::GameObject& barrel = World().CreateObject("CodeFuelBarrel");
        barrel.SetTag("ExplosiveBarrel");
        barrel.Xform().SetPosition(at);
        barrel.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.8f, 0.5f});
        auto& script = barrel.AddComponent<ExplosiveBarrelScript>();
        script.destroyedBarrelPrefab = {"BarrelWreck"};
        script.explosionPrefab = {"GroundBlast"};
        return script;
    }
    /// A heavy ball that floats where it is put, to read pushes from.
    engine::RigidBody& Probe(Vec3 at, float mass = 1000.0f) {
        engine::GameObject& probe = World().CreateObject("Probe");
        probe.Xform().SetPosition(at);
        probe.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& body = probe.AddComponent<engine::RigidBody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        return body;
    }
    /// A player bullet flying from `from` along -Z.
    void Fire(Vec3 from) { Spawn("PlayerBullet", from); }
    /// Live objects at the root with this name (effect and wreck copies).
    std::vector<engine::GameObject*> Copies(std::string_view name) {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : World().Roots()) {
            if (root->Name() == name && root->ActiveInHierarchy()) {
                found.push_back(root);
            }
        }
        return found;
    }
    int BlastSounds() {
        int n = 0;
        for (const auto& r : World().Service<engine::AudioEngine>()->Recorder()->Records()) {
            n += r.kind == engine::PlayKind::AtPoint &&
                 (r.clip == "Explosion" || r.clip == "ExplosionDeep");
        }
        return n;
    }
    /// Frames until the object is gone, at most `limit`; the number run.
    int FramesUntilGone(const engine::WeakRef<engine::GameObject>& object, int limit = 60) {
        int frames = 0;
        while (object.IsAlive() && frames < limit) {
            game.Frames(1);
            ++frames;
        }
        return frames;
    }
    static Vec3 Velocity(engine::GameObject& object) {
        return object.GetComponent<engine::RigidBody>()->Velocity();
    }
    engine::World& World() { return game.World(); }

    GameWorld game;
};

class BarrelTest : public ::testing::Test, protected BarrelWorld {};

TEST_F(BarrelTest, AHitBarrelBurstsWithTheTwoInItsRadiusAndOnlyPushesTheOneBeyond) {
    Floor();
    engine::WeakRef<engine::GameObject> hit(&Spawn("Barrel", {0, 0.4f, 0}));
    engine::WeakRef<engine::GameObject> right(&Spawn("Barrel", {1.8f, 0.4f, 0}));
    engine::WeakRef<engine::GameObject> left(&Spawn("Barrel", {-1.8f, 0.4f, 0}));
    // Reached by the right barrel's secondary blast only (a light one, to read the push).
    engine::GameObject& beyond = CodeBarrel({3.3f, 0.4f, 0}, true).Owner();
    // Outside every blast sphere: neither pushed nor sent "ApplyDamage".
    ExplosiveBarrelScript& outside = CodeFuelBarrel({-4.6f, 0.4f, 0});
    outside.Owner().AddComponent<engine::RigidBody>();
    engine::GameObject& bottle = Spawn("BottleBeer", {0.9f, 0.0f, -1.2f});
    game.Frames(30);  // everything settles on the floor
    Constants::totalTargets = 1;
    const Vec3 bottleBefore = bottle.Xform().Position();

    Fire({0, 0.4f, 3});
    ASSERT_LT(FramesUntilGone(hit), 60);
    EXPECT_FALSE(right.IsAlive()) << "in the same frame";
    EXPECT_FALSE(left.IsAlive()) << "in the same frame";
    game.Frames(3);
    EXPECT_GT(Velocity(beyond).x, 0.05f) << "pushed away from the right barrel";
    EXPECT_TRUE(beyond.ActiveInHierarchy()) << "a secondary blast sends nothing on";
    EXPECT_NEAR(glm::length(Velocity(outside.Owner())), 0.0f, 0.01f);
    EXPECT_FALSE(outside.explode);
    // The hit barrel blasts twice (it is in its own sphere), each neighbour once.
    EXPECT_EQ(BlastSounds(), 4);
    EXPECT_EQ(Copies("BarrelBlast").size(), 4u);
    // The bottle is pushed away from the hit barrel but not broken.
    EXPECT_TRUE(bottle.ActiveInHierarchy());
    EXPECT_EQ(Constants::targetHitCounter, 0);
    const Vec3 moved = bottle.Xform().Position() - bottleBefore;
    EXPECT_GT(glm::dot(Vec3(moved.x, 0, moved.z), Vec3(0.9f, 0, -1.2f)), 0.01f);
}

TEST(Barrel, ADirectHitSoundsAndShowsTwiceWithABodyAndOnceWithout) {
    for (const bool withBody : {true, false}) {
        BarrelWorld w;
        engine::WeakRef<engine::GameObject> barrel(&w.CodeBarrel({0, 0.4f, 0}, withBody).Owner());
        w.Fire({0, 0.4f, 3});
        ASSERT_LT(w.FramesUntilGone(barrel), 60) << withBody;
        EXPECT_EQ(w.BlastSounds(), withBody ? 2 : 1) << withBody;
        EXPECT_EQ(w.Copies("BarrelBlast").size(), withBody ? 2u : 1u) << withBody;
    }
}

TEST_F(BarrelTest, ABarrelReachedByTwoBlastsAndAProjectileInOneFrameBurstsOnce) {
    Explosion& west = CodeBarrel({-1.5f, 0.4f, 0}, true);
    Explosion& east = CodeBarrel({1.5f, 0.4f, 0}, true);
    Explosion& middle = CodeBarrel({0, 0.4f, 0}, true);
    game.Frames(1);
    // Both outer barrels are hit in the same frame; the middle one, in both spheres, is hit
    // by a projectile after their blasts have reached it.
    west.ExplosionBarrel();
    east.ExplosionBarrel();
    middle.ExplosionBarrel();
    game.Frames(1);
    int atMiddle = 0;
    for (engine::GameObject* effect : Copies("BarrelBlast")) {
        atMiddle += glm::length(effect->Xform().Position() - Vec3(0, 0.4f, 0)) < 1e-3f;
    }
    EXPECT_EQ(atMiddle, 1);
    // West: main and its own echo; east: the same; middle: one secondary blast.
    EXPECT_EQ(Copies("BarrelBlast").size(), 5u);
    EXPECT_EQ(BlastSounds(), 5);
}

TEST_F(BarrelTest, BadForceAndRadiusAreLoggedAndPushNothing) {
    engine::LogCapture log;
    Explosion& barrel = CodeBarrel({0, 0.4f, 0}, true);
    barrel.Force = -500;
    barrel.Radius = std::nanf("");
    engine::RigidBody& probe = Probe({1.0f, 0.4f, 0}, 1.0f);
    game.Frames(1);
    barrel.ExplosionBarrel();
    game.Frames(2);
    EXPECT_TRUE(log.Contains("CodeBarrel: Explosion: field \"Force\" is -500; using 0"));
    EXPECT_TRUE(log.Contains("CodeBarrel: Explosion: field \"Radius\" is nan; using 0"));
    EXPECT_NEAR(glm::length(probe.Velocity()), 0.0f, 1e-4f);
    EXPECT_EQ(Copies("BarrelBlast").size(), 2u) << "it still bursts, echo included";
}

TEST_F(BarrelTest, AFuelBarrelWithTheDefaultsPushesWith200000NewtonsWithin12AndAHalfMetres) {
    ExplosiveBarrelScript& fuel = CodeFuelBarrel({0, 0.4f, 0});
    // Surfaces 5 m and 12.6 m from the centre.
    engine::RigidBody& near = Probe({5.5f, 0.4f, 0});
    engine::RigidBody& far = Probe({-13.1f, 0.4f, 0});
    game.Frames(1);
    fuel.explode = true;
    const engine::WeakRef<engine::GameObject> barrel(&fuel.Owner());
    const double requested = World().Time().GameTime();
    FramesUntilGone(barrel);
    const double blastedAfter = World().Time().GameTime() - requested;
    EXPECT_GE(blastedAfter, 0.05 - 1e-6);
    EXPECT_LE(blastedAfter, 0.25 + 2.0 / 60.0);
    game.Frames(1);  // the next step applies the push
    // One step of 0.02 s: 200000 N x (1 - 5 / 12.5) / 1000 kg.
    EXPECT_NEAR(near.Velocity().x, 2.4f, 0.01f);
    EXPECT_NEAR(near.Velocity().y, 0.0f, 0.01f) << "no upward modifier";
    EXPECT_NEAR(glm::length(far.Velocity()), 0.0f, 1e-4f);
    EXPECT_EQ(Copies("BarrelWreck").size(), 1u);
}

TEST_F(BarrelTest, AHitFuelBarrelSetsOffTheFuelBarrelsInReachOneByOne) {
    Floor();
    engine::WeakRef<engine::GameObject> first(&Spawn("FuelBarrel", {0, 0.4f, 0}));
    engine::WeakRef<engine::GameObject> second(&Spawn("FuelBarrel", {2.0f, 0.4f, 0}));
    // 4.75 m from the first barrel's surface: beyond its 4 m, within the second's.
    engine::WeakRef<engine::GameObject> third(&Spawn("FuelBarrel", {5.0f, 0.4f, 0}));
    game.Frames(30);
    Fire({0, 0.4f, 3});
    game.Seconds(0.3);
    EXPECT_FALSE(first.IsAlive());
    game.Seconds(1.0);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_FALSE(third.IsAlive());
    EXPECT_EQ(Copies("BarrelWreck").size(), 3u) << "each bursts once";
    EXPECT_EQ(Copies("GroundBlast").size(), 3u);
}

TEST(FuelBarrel, TheGroundExplosionNeedsASurfaceWithin50MetresBelow) {
    struct Case {
        const char* label;
        float floorBelow;  // metres below the barrel; negative: no floor
        bool effect;
    };
    for (const Case& c :
         {Case{"floor just below", 0.4f, true}, Case{"floor 49 m below", 49.0f, true},
          Case{"floor 60 m below", 60.0f, false}, Case{"no floor", -1.0f, false}}) {
        BarrelWorld w;
        if (c.floorBelow >= 0.0f) {
            w.Floor(10.0f - c.floorBelow);
        }
        ExplosiveBarrelScript& fuel = w.CodeFuelBarrel({0, 10.0f, 0});
        w.game.Frames(1);
        fuel.explode = true;
        w.FramesUntilGone(engine::WeakRef<engine::GameObject>(&fuel.Owner()));
        EXPECT_EQ(w.Copies("BarrelWreck").size(), 1u) << c.label;
        const auto blasts = w.Copies("GroundBlast");
        ASSERT_EQ(blasts.size(), c.effect ? 1u : 0u) << c.label;
        if (c.effect) {
            EXPECT_NEAR(blasts[0]->Xform().Position().y, 10.0f - c.floorBelow, 1e-3f) << c.label;
            EXPECT_GT(blasts[0]->Xform().Forward().y, 0.999f) << c.label << ": along the normal";
        }
    }
}

TEST_F(BarrelTest, AMainBlastSetsOffAFuelBarrelInItsSphere) {
    ExplosiveBarrelScript& fuel = CodeFuelBarrel({1.5f, 0.4f, 0});
    fuel.Owner().AddComponent<engine::RigidBody>().SetUseGravity(false);
    game.Frames(1);
    Explosion& barrel = CodeBarrel({0, 0.4f, 0}, true);
    game.Frames(1);
    barrel.ExplosionBarrel();
    EXPECT_TRUE(fuel.explode);
    game.Seconds(0.4);
    EXPECT_EQ(Copies("BarrelWreck").size(), 1u);
}

TEST_F(BarrelTest, BadFuelBarrelFieldsAreLoggedAndItStillBurstsOnce) {
    engine::LogCapture log;
    ExplosiveBarrelScript& fuel = CodeFuelBarrel({0, 0.4f, 0});
    fuel.minTime = -1.0f;
    fuel.maxTime = std::nanf("");
    fuel.explosionRadius = -3.0f;
    fuel.explosionForce = std::nanf("");
    game.Frames(1);
    EXPECT_TRUE(log.Contains("CodeFuelBarrel: ExplosiveBarrelScript: field \"minTime\" is -1"));
    EXPECT_TRUE(log.Contains("field \"maxTime\" is nan"));
    EXPECT_TRUE(log.Contains("field \"explosionRadius\" is -3; using 0"));
    EXPECT_TRUE(log.Contains("field \"explosionForce\" is nan; using 0"));
    fuel.explode = true;
    game.Seconds(0.5);
    EXPECT_EQ(Copies("BarrelWreck").size(), 1u);
}

TEST(BarrelLevels, LoadCleanlyWithTheirBarrelsStandingOnTheFloor) {
    for (const char* level : {"Level02", "Level03", "Bonus01"}) {
        BarrelWorld w;
        engine::LogCapture log;
        engine::GameObject& root = w.Spawn(level, {0, 0, 0});
        w.game.Frames(60);
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty())
            << level << ": " << log.Texts(engine::LogLevel::Error).front();
        const engine::Transform* barrels = root.Xform().Find("Barrels");
        ASSERT_NE(barrels, nullptr) << level;
        EXPECT_GE(barrels->ChildCount(), 2u) << level;
        for (const engine::Transform* barrel : barrels->Children()) {
            EXPECT_NEAR(barrel->Position().y, 0.4f, 0.02f)
                << level << "/" << barrel->Owner().Name();
        }
    }
}

}  // namespace
}  // namespace game::test
