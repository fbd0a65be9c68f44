// Player projectiles in a small headless world with physics and scripted input: flight,
// contacts by tag, triggers, lifetime and the launcher.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/FixedClock.h"
#include "game/GameComponents.h"
#include "game/GameMessages.h"
#include "game/world/HitEffects.h"
#include "game/world/PlayerProjectileSpawner.h"
#include "game/world/ProjectileBehaviour.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

/// Counts the messages a projectile or launcher sends to its object.
class MessageProbe final : public engine::Component {
public:
    static constexpr const char* kTypeName = "MessageProbe";
    static void Reflect(engine::TypeBuilder<MessageProbe>& t) {
        t.Operation(kExplosion, &MessageProbe::Explosion);
        t.Operation(kExplosionBarrel, &MessageProbe::ExplosionBarrel);
        t.Operation(kBulletFire, &MessageProbe::BulletFire);
    }
    void Explosion() {
        ++explosions;
        if (deactivateOnExplosion) {
            Owner().SetActive(false);  // as a bottle that breaks
        }
    }
    void ExplosionBarrel() { ++barrelExplosions; }
    void BulletFire(engine::Vec3 target) {
        ++fired;
        lastTarget = target;
    }
    bool deactivateOnExplosion = false;
    int explosions = 0;
    int barrelExplosions = 0;
    int fired = 0;
    engine::Vec3 lastTarget{0.0f};
};

/// A world of its own assets folder (two templates: a bullet and its impact), physics without
/// gravity, input and a settings store.
class ProjectileWorld {
public:
    // The templates are written before the world is made on the same folder. The component types
    // are registered before any template that uses them is instantiated, and the store is made
    // before the world that is given a pointer to it.
    ProjectileWorld() : dir_(GameWorld::FreshDataDir()) {
        std::filesystem::create_directories(dir_ / "templates");
        // The bullet has no gravity, a radius of 2 cm and a lifetime of two seconds. Its own
        // MessageProbe records the message the launcher sends to it.
        std::ofstream(dir_ / "templates" / "Bullet.json") << R"({
            "name": "Bullet", "components": [
              {"type": "RigidBody", "mass": 0.01, "useGravity": false},
              {"type": "SphereCollider", "radius": 0.02},
              {"type": "ProjectileBehaviour", "speed": 20, "lifeTime": 2, "hitWallParticles": "Impact"},
              {"type": "MessageProbe"}]})";
        // An object without components is enough, as the tests look for the impact by name.
        std::ofstream(dir_ / "templates" / "Impact.json")
            << R"({"name": "Impact", "components": []})";
        engine::RegisterPhysicsComponents(types_);
        RegisterGameComponents(types_);
        types_.Register<MessageProbe>();
        // These values are process-wide, so one test's changes would otherwise reach the next.
        Constants::ResetToProcessStart();
        store_ = std::make_unique<engine::SettingsStore>(dir_ / "settings.dat");
        world_ = std::make_unique<engine::World>(types_, engine::WorldDesc{dir_, 3});
        world_->SetService(store_.get());
        // Without gravity the dynamic boxes stay on the line of flight until something hits them.
        engine::AddPhysics(*world_).SetGravity({0, 0, 0});
        // The world owns the system; the member is a plain pointer that is valid as long as the
        // world is.
        input_ = &world_->AddSystem(std::make_unique<engine::InputSystem>(*world_));
        loop_ = std::make_unique<engine::FrameLoop>(*world_, clock_);
    }
    ~ProjectileWorld() {
        loop_->Shutdown();
        loop_.reset();  // the loop holds the world: it goes first
        world_.reset();
        // The store goes after the world, which holds a plain pointer to it, and the folder with
        // its file goes last.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }

    /// A box with a tag, static or (withBody) dynamic, its near face `distance` metres ahead
    /// of the origin along -Z; `depth` metres thick.
    engine::GameObject& Box(const std::string& tag, float distance, bool withBody,
                            bool trigger = false, float depth = 0.2f) {
        // An empty tag stands for an untagged box, which is still given a name.
        engine::GameObject& box = world_->CreateObject(tag.empty() ? "Box" : tag);
        box.SetTag(tag.empty() ? "Untagged" : tag);
        // The centre lies half the depth behind the near face: a distance of 1 and a depth of 0.2
        // put it at z = -1.1 and the face at z = -1.
        box.Xform().SetPosition({0, 0, -distance - depth / 2});
        auto& collider = box.AddComponent<engine::BoxCollider>();
        collider.SetSize({1, 1, depth});
        collider.SetTrigger(trigger);
        // Without a body the box is static, and a test must not ask it for a velocity.
        if (withBody) {
            box.AddComponent<engine::RigidBody>();
        }
        box.AddComponent<MessageProbe>();
        return box;
    }
    /// A bullet at the origin flying along -Z.
    engine::GameObject& Fire(float speed = 20.0f) {
        engine::GameObject* bullet =
            world_->Instantiate("Bullet", {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        // Replaces the template's speed before the bullet's first frame.
        bullet->GetComponent<ProjectileBehaviour>()->speed = speed;
        return *bullet;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->RunFrame();
        }
    }
    engine::World& World() { return *world_; }
    engine::SettingsStore& Prefs() { return *store_; }
    engine::InputSystem& Input() { return *input_; }
    engine::FixedClock& Clock() { return clock_; }

private:
    std::filesystem::path dir_;
    engine::TypeRegistry types_;
    engine::FixedClock clock_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    engine::InputSystem* input_ = nullptr;
    std::unique_ptr<engine::FrameLoop> loop_;
};

// An impact is made as a child of the object that was hit, so finding it there also shows which
// object it belongs to.
bool HasChild(engine::GameObject& object, std::string_view name) {
    return object.Xform().Find(name) != nullptr;
}

TEST(Projectile, AdvancesSpeedTimesStepAlongItsForwardAxisPerStep) {
    ProjectileWorld w;
    engine::GameObject& bullet = w.Fire(20.0f);
    bullet.Xform().SetRotation(engine::QuatFromEulerDegrees({0, 90, 0}));  // forward = -X
    w.Frames(1);                                                           // the start
    const engine::Vec3 before = bullet.Xform().Position();
    // One step is run by hand, hooks first and then the simulation, because a frame and a physics
    // step differ in length. At 20 m/s a step of 0.02 s moves the bullet 0.4 m.
    w.World().RunPhysicsStepHooks();
    w.World().Service<engine::PhysicsWorld>()->OnFixedStep(engine::Time::kFixedStep);
    const engine::Vec3 moved = bullet.Xform().Position() - before;
    EXPECT_NEAR(moved.x, -0.4f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
}

// Bottles and targets get Explosion and barrels get ExplosionBarrel. An impact is left on bottles,
// on the environment and on untagged boxes, and a bottle alone marks the tutorial preferences.
TEST(Projectile, AContactDecidesByTag) {
    struct Case {
        const char* tag;
        bool body;
        int explosions;
        int barrelExplosions;
        bool impact;
        bool tutorialMarked;
    };
    for (const Case& c :
         {Case{"Bottle", true, 1, 0, true, true}, Case{"Target", true, 1, 0, false, false},
          Case{"Barrel", true, 0, 1, false, false}, Case{"Environmant", false, 0, 0, true, false},
          Case{"", true, 0, 0, true, false}}) {
        ProjectileWorld w;
        engine::GameObject& box = w.Box(c.tag, 1.0f, c.body);
        // Held weakly, since the bullet is expected to be destroyed during the frames below.
        engine::WeakRef<engine::GameObject> bullet(w.Fire());
        // Ten frames at 20 m/s cover about 3.3 m, well past the box 1 m ahead.
        w.Frames(10);
        const auto* probe = box.GetComponent<MessageProbe>();
        EXPECT_EQ(probe->explosions, c.explosions) << c.tag;
        EXPECT_EQ(probe->barrelExplosions, c.barrelExplosions) << c.tag;
        EXPECT_EQ(HasChild(box, "Impact"), c.impact) << c.tag;
        // The store starts empty in each case, so a preference that was not marked reads as 0.
        EXPECT_EQ(w.Prefs().GetInt("isTutorialFinish"), c.tutorialMarked ? 1 : 0) << c.tag;
        EXPECT_EQ(w.Prefs().GetInt("startShooting"), c.tutorialMarked ? 1 : 0) << c.tag;
        EXPECT_FALSE(bullet.IsAlive()) << c.tag << ": the projectile removes itself";
        if (c.body) {
            // The flight runs along -Z, so a push along it gives a negative z velocity.
            EXPECT_LT(box.GetComponent<engine::RigidBody>()->Velocity().z, -10.0f)
                << c.tag << ": pushed along the flight";
        }
    }
}

TEST(Projectile, WithTheScenesPooledEffectsEverythingButABottleTakesAHole) {
    for (const auto& [tag, holes] : {std::pair{"Bottle", 0}, {"Environmant", 1}, {"", 1}}) {
        ProjectileWorld w;
        HitEffects& effects = w.World().CreateObject("Effects").AddComponent<HitEffects>();
        w.Frames(1);
        engine::GameObject& box = w.Box(tag, 1.0f, false);
        w.Fire();
        w.Frames(10);
        EXPECT_EQ(effects.LiveHoles(), holes) << tag;
        EXPECT_FALSE(HasChild(box, "Impact")) << tag << ": the pool serves instead of a copy";
    }
}

TEST(Projectile, AFastBulletDoesNotPassAThinBottleBetweenSteps) {
    ProjectileWorld w;
    // 300 m/s is 6 m per step; the bottle is 1 cm thick, 3 m ahead.
    engine::GameObject& bottle = w.Box("Bottle", 3.0f, true, false, 0.01f);
    // A single step carries the bullet from one side of the bottle to the other, so a test of its
    // end positions alone would miss the contact.
    w.Fire(300.0f);
    w.Frames(5);
    EXPECT_EQ(bottle.GetComponent<MessageProbe>()->explosions, 1);
}

TEST(Projectile, OneBulletBreaksOneBottleEvenInAFrameOfManySteps) {
    ProjectileWorld w;
    // A stalled frame runs several physics steps before the removal at its end; the first
    // bottle breaks (goes away) at the first contact, the second lies on the same line.
    engine::GameObject& first = w.Box("Bottle", 1.0f, true);
    // The first bottle fills 1.0 to 1.2 m, so this one starts 0.4 m behind it, within reach of the
    // same long frame.
    engine::GameObject& second = w.Box("Bottle", 1.6f, true);
    first.GetComponent<MessageProbe>()->deactivateOnExplosion = true;
    w.Fire(30.0f);
    // The bullet starts in a frame of normal length. Even a full step moves it just 0.6 m, short
    // of the first bottle, so both bottles lie ahead when the long frame begins.
    w.Frames(1);
    w.Clock().SetFrameSeconds(0.16);  // eight steps, 4.8 m of flight
    w.Frames(1);
    EXPECT_EQ(first.GetComponent<MessageProbe>()->explosions, 1);
    EXPECT_EQ(second.GetComponent<MessageProbe>()->explosions, 0);
}

// A trigger acts when the bullet leaves it. Bottles and targets explode without an impact, the
// environment gets an impact, and a tag such as Pickup lets the bullet fly on.
TEST(Projectile, LeavingATriggerDecidesByTag) {
    struct Case {
        const char* tag;
        int explosions;
        bool impact;
        bool removed;
    };
    for (const Case& c : {Case{"Bottle", 1, false, true}, Case{"Target", 1, false, true},
                          Case{"Environmant", 0, true, true}, Case{"Pickup", 0, false, false}}) {
        ProjectileWorld w;
        // A static trigger from 0.5 to 0.8 m ahead, which the bullet passes through instead of
        // being stopped.
        engine::GameObject& zone = w.Box(c.tag, 0.5f, false, true, 0.3f);
        engine::LogCapture log;
        engine::WeakRef<engine::GameObject> bullet(w.Fire());
        // Twelve frames are about 4 m of flight, so the bullet has surely left the zone.
        w.Frames(12);  // 0.8 m in: through the zone and out
        // The text must match exactly, including its three spaces. The line is logged once for
        // each tag, even when nothing else happens.
        EXPECT_EQ(log.Count(std::string("hitted target is   ") + zone.Name()), 1) << c.tag;
        EXPECT_EQ(zone.GetComponent<MessageProbe>()->explosions, c.explosions) << c.tag;
        EXPECT_EQ(HasChild(zone, "Impact"), c.impact) << c.tag;
        EXPECT_EQ(bullet.IsAlive(), !c.removed) << c.tag;
        EXPECT_EQ(w.Prefs().GetInt("isTutorialFinish"), 0) << c.tag << ": a trigger marks nothing";
    }
}

TEST(Projectile, RemovesItselfAfterItsLifetime) {
    ProjectileWorld w;
    engine::WeakRef<engine::GameObject> bullet(w.Fire());
    // Nothing stands in the way, so the lifetime alone can remove the bullet. The three frames
    // after this bring it to about 2.03 s, past the template's two seconds.
    w.Frames(119);  // 1.98 s
    EXPECT_TRUE(bullet.IsAlive());
    w.Frames(3);
    EXPECT_FALSE(bullet.IsAlive());
}

// The launcher acts on the release of the platform's fire key. A press of the on-screen control in
// the same frame suppresses that launch, which the script sets up in frame 1.
TEST(PlayerProjectileSpawner, FiresOnEachPlatformReleaseUnlessTheControlsPressedThisFrame) {
    ProjectileWorld w;
    engine::GameObject& launcher = w.World().CreateObject("Launcher");
    engine::GameObject& muzzle = w.World().CreateObject("Muzzle");
    muzzle.Xform().SetPosition({0, 1, 0});
    engine::GameObject& target = w.World().CreateObject("Target");
    target.Xform().SetPosition({0, 1, -30});
    auto& spawner = launcher.AddComponent<PlayerProjectileSpawner>();
    spawner.projectilePrefab = {"Bullet"};
    // The muzzle and the target are separate objects, so the position sent with BulletFire can be
    // told apart from the place of launch.
    spawner.spawnPoint.Reset(&muzzle);
    spawner.testPosition.Reset(&target);

    // Left Ctrl is the platform's "Fire1". Frame 1: a press of the on-screen button in the
    // same frame as the platform's release fires nothing; frame 3: a release alone fires.
    w.Input().Play(engine::InputScript()
                       .Keyboard(0, engine::Key::LeftCtrl, true)
                       .Press(1, "Fire1")
                       .Keyboard(1, engine::Key::LeftCtrl, false)
                       .Keyboard(2, engine::Key::LeftCtrl, true)
                       .Keyboard(3, engine::Key::LeftCtrl, false));
    std::vector<int> fired;
    // The bullets alive are counted after every frame, not the new launches. A bullet lives two
    // seconds, so one fired in frame 3 is still counted in frame 4.
    for (int frame = 0; frame < 5; ++frame) {
        w.Frames(1);
        std::vector<ProjectileBehaviour*> bullets;
        for (engine::GameObject* root : w.World().Roots()) {
            root->GetComponentsInChildren(bullets);
        }
        fired.push_back(static_cast<int>(bullets.size()));
    }
    // The release in frame 1 is suppressed and the one in frame 3 fires, so the count goes from 0
    // to 1 at the fourth entry and stays there.
    EXPECT_EQ(fired, (std::vector<int>{0, 0, 0, 1, 1}));
    const auto* bullet = w.World().FindFirstActive<ProjectileBehaviour>();
    ASSERT_NE(bullet, nullptr);
    const auto* probe = bullet->GetComponent<MessageProbe>();
    EXPECT_EQ(probe->fired, 1);
    // The launcher tells the new bullet the position of its testPosition object.
    EXPECT_EQ(probe->lastTarget, target.Xform().Position());
}

TEST(PlayerProjectileSpawner, PlaysItsLaunchParticlesAndSoundAtEachLaunch) {
    GameWorld game;
    engine::World& w = game.World();
    engine::GameObject& launcher = w.CreateObject("Launcher");
    auto& particles = launcher.AddComponent<engine::ParticleSystem>();
    // Off, so that no particle is alive before the first launch and the total comes from launches
    // alone.
    particles.playOnEnable = false;
    particles.burst = 6;
    // A fixed five seconds keeps the first burst alive until the second has been counted.
    particles.lifetime = {5.0f, 5.0f};
    auto& sound = launcher.AddComponent<engine::AudioSource>();
    sound.clip = "UIClick";
    auto& spawner = launcher.AddComponent<PlayerProjectileSpawner>();
    spawner.projectilePrefab = {"PlayerBullet"};
    // The launcher serves as its own spawn point.
    spawner.spawnPoint.Reset(&launcher);
    spawner.spawnParticles.Reset(&particles);
    spawner.spawnAudioSource.Reset(&sound);
    game.Frames(1);
    const auto launchSounds = [&] {
        int n = 0;
        for (const auto& r : w.Service<engine::AudioEngine>()->Recorder()->Records()) {
            // Filtering by source as well as clip leaves out the same sound played by another
            // object.
            n += r.clip == "UIClick" && r.source == "Launcher" ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(particles.AliveCount(), 0);
    // Two presses, each with its release in the following frame and no on-screen control pressed,
    // give two launches.
    game.Input().Play(engine::InputScript()
                          .Keyboard(0, engine::Key::LeftCtrl, true)
                          .Keyboard(1, engine::Key::LeftCtrl, false)
                          .Keyboard(2, engine::Key::LeftCtrl, true)
                          .Keyboard(3, engine::Key::LeftCtrl, false));
    game.Frames(5);
    EXPECT_EQ(launchSounds(), 2);
    // Two bursts of 6 particles, none of them expired, make 12.
    EXPECT_EQ(particles.AliveCount(), 12) << "a burst at each launch";
}

}  // namespace
}  // namespace game::test
