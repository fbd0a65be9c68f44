#pragma once
// The physics of one World, on Bullet: owns the Bullet world, gravity, the layer collision
// matrix and the contact bookkeeping. Each fixed step (FrameLoop phase 3, after every
// OnPhysicsStep) it takes over transforms that game code moved, carries out MovePosition,
// simulates exactly one step, writes the simulated poses back to the transforms and then
// dispatches collision and trigger enter/exit (see ContactTracker). It answers ray casts and
// overlap tests at any time. Owned by the World as a subsystem and registered as its
// PhysicsWorld service; AddPhysics (PhysicsComponents.h) sets both up.
//
// Collision events are reported for pairs with a dynamic body on at least one side, trigger
// events for pairs with any body on at least one side.
//
// Rigid bodies and colliders join when they become live and leave when they stop being so;
// joining takes effect at the next step or query, leaving at once, so either is safe in any
// phase, also inside contact hooks. Moves of transforms by game code are seen by the next
// step, query or call on the moved body. Collisions of a body use its object's layer; ray casts
// and overlap tests use each collider's own object's layer.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Gravity.h"
#include "engine/core/Math.h"
#include "engine/loop/Subsystem.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/HullCache.h"
#include "engine/physics/RayHit.h"

class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace engine {

class BroadphaseFilter;
class Collider;
struct PhysicsScratch;
class RigidBody;
class World;

class PhysicsWorld final : public Subsystem {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Every layer but "ignore rays".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    /// Metres; longer rays are cut here (float precision of the hit point stays millimetric).
    static constexpr float kMaxRayDistance = 1000.0f;

    explicit PhysicsWorld(engine::World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// m/s²; (0, -9.81, 0) unless set. A non-finite value is logged and ignored.
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    /// Whether objects on layers a and b (0..31) collide; all pairs do unless set.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return rules_.LayersCollide(a, b); }

    /// The nearest collider along the ray whose object's layer is in layerMask; triggers only
    /// when hitTriggers. A collider the ray starts inside is not hit. A zero or non-finite
    /// direction or a non-positive distance hits nothing.
    std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                                  uint32_t layerMask = kDefaultRaycastLayers,
                                  bool hitTriggers = true);
    /// Every collider along the ray, nearest first, into `out` (cleared first).
    void RayCastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                    bool hitTriggers, std::vector<RayHit>& out);
    /// The colliders that touch or overlap the sphere, in the order they joined the world, into
    /// `out` (cleared first).
    void OverlapSphere(Vec3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                       bool hitTriggers = true);

    /// Number of collider pairs touching after the last step.
    size_t TouchingPairCount() const { return contacts_.ActivePairCount(); }

    void OnFixedStep(float stepSeconds) override;

private:
    friend class Collider;
    friend class ConvexHullCollider;
    friend class RigidBody;

    struct RayCallback;
    struct SweepCallback;
    struct OverlapCollector;
    struct SweepHit {
        Collider* mover = nullptr;
        Collider* other = nullptr;
        float fraction = 1.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};  // towards the mover
    };

    // ---- membership, called by the components ----
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The collider's shape or placement changed: out now, placed again at the next Sync.
    void Replace(Collider& collider);
    /// Rebuilds a body in the world at once (its motion, shape or colliders changed).
    void RebuildBody(RigidBody& body);
    /// Places everything that joined since the last call. Cheap when nothing did.
    void Sync();
    /// Takes over what game code did to the transforms, layers and scales of everything in
    /// the world since the last step or query.
    void SyncTransforms();

    /// Takes a collider out of its body or its own object, keeping its registration.
    void Detach(Collider& collider);
    /// Detaches and queues the collider to be placed again at the next Sync.
    void Requeue(Collider& collider);
    /// The live, registered body the collider moves with: on its object or the nearest parent.
    RigidBody* FindBody(const Collider& collider) const;

    /// Sweeps the body's colliders from one body transform to another; records the contacts
    /// crossed and returns the fraction of the way it may go (1 unless a dynamic body is
    /// stopped by a solid collider).
    float Sweep(RigidBody& body, const btTransform& from, const btTransform& to, float stepSeconds);
    /// Contacts of the step from Bullet's manifolds into the tracker.
    void CollectContacts();
    void AddContact(const btPersistentManifold& manifold, const btManifoldPoint& point);
    /// The collider of a collision object; childIndex picks the part of a compound body.
    static Collider* ColliderAt(const btCollisionObject& object, int childIndex);
    /// World velocity of the collider's body at a point, m/s; zero when static.
    static Vec3 VelocityAt(const Collider& collider, Vec3 point);
    bool AcceptsForQuery(const Collider& collider, uint32_t layerMask, bool hitTriggers) const;

    engine::World& world_;
    Vec3 gravity_{0.0f, -kGravity, 0.0f};
    CollisionRules rules_;
    // Declared before the Bullet world, which must go first.
    std::unique_ptr<BroadphaseFilter> filter_;
    std::unique_ptr<btCollisionShape> emptyShape_;  // for bodies without solid colliders
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<RigidBody*> bodies_;        // in the world, parents before children
    std::vector<Collider*> ownObjects_;     // static colliders and triggers, in the world
    std::vector<RigidBody*> joinedBodies_;  // waiting for Sync
    std::vector<Collider*> joinedColliders_;
    uint32_t nextColliderId_ = 1;
    uint32_t nextBodyId_ = 1;

    ContactTracker contacts_;
    HullCache hulls_;
    // Reused by queries and sweeps so that steady-state steps and queries allocate nothing.
    std::vector<SweepHit> sweepHits_;
    std::vector<Collider*> scratchColliders_;
    std::unique_ptr<PhysicsScratch> scratch_;  // the reused buffers of Bullet types
};

}  // namespace engine
