/*
 * Measures the engine's physics layer against bare Bullet on one shelf of bottles, for a fixed
 * step and for a ray cast, and times building the scene through components. Both scene types take
 * their geometry from BottlePoints and BottlePosition and settle for 50 steps in their
 * constructors, so a benchmark starts from a resting scene. The step benchmarks wake the bottles
 * before each step, inside the timed region on both sides, which keeps the two figures comparable.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include "bench/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

// The shelf scene: a static 3 m × 0.1 m × 1 m shelf with 40 bottles standing on it in four
// rows of ten, each a 16-sided hull 0.28 m tall and 0.07 m across, 0.3 kg.
constexpr int kBottles = 40;
constexpr float kBottleRadius = 0.035f;
constexpr float kBottleHalfHeight = 0.14f;
constexpr float kBottleMass = 0.3f;
// The shelf is centred on y = 0, so this is both the height of its top face and half its
// thickness.
constexpr float kShelfTop = 0.05f;
constexpr float kStep = engine::Time::kFixedStep;

// Two rings of 16 corners, bottom and top, give 32 points around the bottle's centre.
std::vector<engine::Vec3> BottlePoints() {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * glm::two_pi<float>() / 16.0f;
        for (const float y : {-kBottleHalfHeight, kBottleHalfHeight}) {
            points.push_back({kBottleRadius * std::cos(a), y, kBottleRadius * std::sin(a)});
        }
    }
    return points;
}

// i % 10 is the column and i / 10 the row: bottle 35 stands at x = -1.35 + 1.5 = 0.15, z = -0.3 +
// 0.6 = 0.3. The extra millimetre in y starts the bottles just above the shelf instead of
// overlapping it.
engine::Vec3 BottlePosition(int i) {
    return {-1.35f + 0.3f * static_cast<float>(i % 10), kShelfTop + kBottleHalfHeight + 0.001f,
            -0.3f + 0.2f * static_cast<float>(i / 10)};
}

// Built on the first call and shared by the worlds here; being static, it outlives the worlds that
// the benchmarks create from it.
engine::TypeRegistry& Types() {
    static engine::TypeRegistry types = [] {
        engine::TypeRegistry t;
        engine::RegisterPhysicsComponents(t);
        return t;
    }();
    return types;
}

// Appends to `bodies` without clearing it. The pointers are borrowed from the world and must not
// be used after it is gone.
void BuildShelf(engine::World& world, const std::vector<engine::Vec3>& points,
                std::vector<engine::RigidBody*>& bodies) {
    engine::GameObject& shelf = world.CreateObject("Shelf");
    shelf.Xform().SetPosition({0, 0, 0});
    shelf.AddComponent<engine::BoxCollider>().SetSize({3.0f, 2.0f * kShelfTop, 1.0f});
    for (int i = 0; i < kBottles; ++i) {
        engine::GameObject& bottle = world.CreateObject("Bottle");
        bottle.Xform().SetPosition(BottlePosition(i));
        bottle.AddComponent<engine::ConvexHullCollider>().SetPoints(points);
        auto& body = bottle.AddComponent<engine::RigidBody>();
        body.SetMass(kBottleMass);
        bodies.push_back(&body);
    }
}

// Our glue: the shelf scene built from components, stepped as the frame loop steps it.
struct ShelfScene {
    ShelfScene() : world(Types(), {}), physics(engine::AddPhysics(world)) {
        BuildShelf(world, BottlePoints(), bodies);
        for (int i = 0; i < 50; ++i) {
            physics.OnFixedStep(kStep);  // settle: contacts made, lists at their size
        }
    }
    // Must stay declared before `physics`, whose initializer needs a constructed world.
    engine::World world;
    engine::PhysicsWorld& physics;
    std::vector<engine::RigidBody*> bodies;
};

// Raw Bullet with the shapes and body settings our glue gives that scene: the hull shrunk
// by its margin, angular damping from angular drag 0.05, continuous detection by the
// thinnest half extent, AABBs of sleeping objects not recomputed.
struct RawShelf {
    RawShelf()
        : dispatcher(&configuration),
          dynamics(&dispatcher, &broadphase, &solver, &configuration),
          shelfShape(btVector3(1.5f, kShelfTop, 0.5f)) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.setForceUpdateAllAabbs(false);
        shelf.setCollisionShape(&shelfShape);
        shelf.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // With forced AABB updates off, Bullet skips inactive objects; the shelf does not move, so
        // the box computed when it is added stays right.
        shelf.forceActivationState(ISLAND_SLEEPING);
        dynamics.addCollisionObject(&shelf);

        std::vector<float> coords;
        for (const engine::Vec3 p : BottlePoints()) {
            coords.insert(coords.end(), {p.x, p.y, p.z});
        }
        btConvexHullComputer hull;
        // The points are packed as x, y, z, hence the stride of three floats and the count 96 / 3
        // = 32. The 0.01 shrink is capped at a quarter of the distance from the centre to the
        // nearest face: about 0.25 * 0.0343 = 0.0086 here. The amount really used comes back and
        // becomes the shape's margin, which restores the outer size.
        const btScalar margin = hull.compute(coords.data(), 3 * sizeof(float),
                                             static_cast<int>(coords.size() / 3), 0.01f, 0.25f);
        for (int i = 0; i < hull.vertices.size(); ++i) {
            // False puts off the bounding box update, which is then done once after the last
            // point.
            bottleShape.addPoint(hull.vertices[i], false);
        }
        bottleShape.recalcLocalAabb();
        bottleShape.setMargin(margin);

        btVector3 inertia;
        // Comes after setMargin because Bullet includes the margin in the box it derives the
        // inertia from. One shape and one inertia serve all the bottles.
        bottleShape.calculateLocalInertia(kBottleMass, inertia);
        // Bullet scales angular velocity by (1 - damping)^step, so this value makes each step
        // divide it by 1 + 0.05 * kStep. A step of 0.02 s gives 1 - 1.001^-50, about 0.0488.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (int i = 0; i < kBottles; ++i) {
            // No motion state is passed, so the start position must be set in the info's world
            // transform below.
            btRigidBody::btRigidBodyConstructionInfo info(kBottleMass, nullptr, &bottleShape,
                                                          inertia);
            const engine::Vec3 p = BottlePosition(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_angularDamping = angularDamping;
            auto body = std::make_unique<btRigidBody>(info);
            // Continuous detection begins once a bottle moves more than 0.035 m in a step; the
            // swept sphere of 0.0175 m fits inside the hull.
            body->setCcdMotionThreshold(kBottleRadius);
            body->setCcdSweptSphereRadius(0.5f * kBottleRadius);
            // Bullet keeps only the raw pointer. Ownership goes to `bodies`, and moving the
            // unique_ptr leaves the body's address unchanged.
            dynamics.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < 50; ++i) {
            // Zero substeps makes Bullet advance by exactly one step of the given length, without
            // accumulating time or interpolating.
            dynamics.stepSimulation(kStep, 0, kStep);
        }
    }
    // The bodies and the shelf are declared after `dynamics` and so are destroyed before it; they
    // have to leave the world first, or it would hold dangling pointers.
    ~RawShelf() {
        for (auto& body : bodies) {
            dynamics.removeRigidBody(body.get());
        }
        dynamics.removeCollisionObject(&shelf);
    }

    // Declaration order matters: the dispatcher is built from the configuration, and `dynamics`
    // from the four members above it, which must also outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    btBoxShape shelfShape;
    btCollisionObject shelf;
    btConvexHullShape bottleShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Call after the timed loop, when the iteration count is final, with `before` read after the scene
// was built so that setup is not counted.
void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

// One fixed step of the 40 bottles, all kept awake (a resting shelf would fall asleep).
void BM_PhysicsStep_Shelf40(benchmark::State& state) {
    ShelfScene scene;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (engine::RigidBody* body : scene.bodies) {
            body->WakeUp();
        }
        scene.physics.OnFixedStep(kStep);
    }
    ReportAllocations(state, before);
    state.counters["touching_pairs"] = static_cast<double>(scene.physics.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep_Shelf40)->Unit(benchmark::kMicrosecond);

// The same step and wake-up without the engine's components; the gap to BM_PhysicsStep_Shelf40 is
// what the engine's layer adds.
void BM_RawBulletStep_Shelf40(benchmark::State& state) {
    RawShelf shelf;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (auto& body : shelf.bodies) {
            body->activate(true);
        }
        shelf.dynamics.stepSimulation(kStep, 0, kStep);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RawBulletStep_Shelf40)->Unit(benchmark::kMicrosecond);

// The gun's ray: from the player's eye across the shelf, hitting a bottle of the front row.
void BM_RayCast(benchmark::State& state) {
    ShelfScene scene;
    const engine::Vec3 eye(0.15f, 0.2f, 3.0f);
    // Bottle 35 shares the eye's x of 0.15, so the direction is (0, -0.009, -2.7): nearly level
    // and not of unit length.
    const engine::Vec3 towards = BottlePosition(35) - eye;
    // Checked once before timing, since a ray that misses would measure different work.
    if (!scene.physics.RayCast(eye, towards)) {
        state.SkipWithError("the ray hits nothing");
        return;
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.physics.RayCast(eye, towards));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RayCast);

// The same ray through Bullet alone, for scale: most of a ray's cost is Bullet's ray against
// the bottle hulls.
void BM_RawBulletRayCast(benchmark::State& state) {
    RawShelf shelf;
    const engine::Vec3 eye(0.15f, 0.2f, 3.0f);
    // Bullet takes two end points instead of a direction, so the ray is normalized and stretched
    // to the engine's maximum distance.
    const engine::Vec3 far =
        eye + glm::normalize(BottlePosition(35) - eye) * engine::PhysicsWorld::kMaxRayDistance;
    const btVector3 from(eye.x, eye.y, eye.z);
    const btVector3 to(far.x, far.y, far.z);
    for (auto _ : state) {
        // A new callback for each ray: it remembers the closest hit fraction, which would cut
        // short the next ray if reused.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        shelf.dynamics.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
}
BENCHMARK(BM_RawBulletRayCast);

// Creating the 41 objects with their components until Bullet has them all (the first query
// places what joined).
void BM_BuildShelf41(benchmark::State& state) {
    const std::vector<engine::Vec3> points = BottlePoints();
    std::vector<engine::RigidBody*> bodies;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Types(), engine::WorldDesc{});
        engine::PhysicsWorld& physics = engine::AddPhysics(*world);
        // These pointers belong to the previous iteration's destroyed world. Clearing keeps the
        // vector's capacity, so it need not grow again in later iterations.
        bodies.clear();
        state.ResumeTiming();
        BuildShelf(*world, points, bodies);
        benchmark::DoNotOptimize(physics.RayCast({0, 1, 0}, {0, -1, 0}));
        state.PauseTiming();
        // Destroyed while the timer is paused, so teardown stays out of the build time.
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildShelf41)->Unit(benchmark::kMicrosecond);

}  // namespace
