#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BroadphaseFilter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsScratch.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace engine {

using physics::ChainStamp;
using physics::IsFinite;
using physics::ToBt;
using physics::ToVec3;

namespace {

// Manifold points closer than this count as touching, metres.
constexpr float kContactSlop = 0.005f;
// A dynamic body stopped by a sweep is left this far short of the hit, metres.
constexpr float kSweepBackoff = 0.002f;

// A usable ray: unit direction and length, or false.
bool PrepareRay(Vec3 origin, Vec3 direction, float maxDistance, Vec3& unit, float& length) {
    const float norm = glm::length(direction);
    // The comparisons are negated so that NaN fails as well: NaN > 0 is false, so !(NaN > 0)
    // rejects it. An infinite maxDistance passes and is cut to kMaxRayDistance below.
    if (!IsFinite(origin) || !IsFinite(direction) || !(norm > 1e-9f) || !(maxDistance > 0.0f)) {
        return false;
    }
    unit = direction / norm;
    length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    return true;
}

// Fraction of the way along from→to at which the segment enters the box; above 1 when it
// misses.
float EntryFraction(Vec3 from, Vec3 to, const btVector3& boxMin, const btVector3& boxMax) {
    // Each axis narrows the part of the segment that lies inside the box. Going from x = 0 to 10
    // past a box at 4..6 gives enter 0.4 and exit 0.6; a start inside the box gives 0.
    float enter = 0.0f;
    float exit = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        const float lo = boxMin[axis] - from[axis];
        const float hi = boxMax[axis] - from[axis];
        // The segment runs along this slab, where dividing by d would give infinities or NaN. It
        // misses if the start lies outside the slab; otherwise the axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (lo > 0.0f || hi < 0.0f) {
                return 2.0f;
            }
            continue;
        }
        const float t0 = lo / d;
        const float t1 = hi / d;
        // For a negative d the far side has the smaller fraction, so min and max put the two in
        // order.
        enter = std::max(enter, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
    }
    return enter <= exit ? enter : 2.0f;
}

}  // namespace

// ---------------------------------------------------------------- query callbacks

// Ray hits filtered per collider (a compound body's parts may sit on different layers): the
// nearest one, or every one into a list.
struct PhysicsWorld::RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& physics, Vec3 origin, Vec3 unit, float length,
                uint32_t layerMask, bool hitTriggers, std::vector<RayHit>* all)
        : physics(physics),
          origin(origin),
          unit(unit),
          length(length),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!BroadphaseFilter::HasShape(object)) {
            return false;
        }
        // Bullet visits every object whose bounds the ray crosses; one the ray reaches only
        // beyond the nearest hit so far needs no exact test.
        if (!all && m_closestHitFraction < 1.0f &&
            EntryFraction(origin, origin + unit * length, proxy->m_aabbMin, proxy->m_aabbMax) >
                m_closestHitFraction) {
            return false;
        }
        // An object with no single collider of its own passes here, and its parts are filtered one
        // by one in addSingleResult.
        const Collider* own = BroadphaseFilter::ColliderOf(object);
        return !own || physics.AcceptsForQuery(*own, layerMask, hitTriggers);
    }

    // The returned fraction tells Bullet how far along the ray later hits still matter. A rejected
    // hit returns it unchanged, and in list mode it is never lowered, so hits behind the first one
    // are reported too.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // shape without parts.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderAt(*result.m_collisionObject, child);
        if (!collider || !physics.AcceptsForQuery(*collider, layerMask, hitTriggers)) {
            return m_closestHitFraction;
        }
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        btScalar fraction = result.m_hitFraction;
        if (!Exact(*result.m_collisionObject, child, &fraction, &normal)) {
            return m_closestHitFraction;
        }
        RayHit hit;
        hit.collider = collider;
        hit.body = collider->body_;
        hit.object = &collider->Owner();
        // The fraction counts along the prepared ray, so 0.25 of a 40 m ray is 10 m.
        hit.distance = fraction * length;
        hit.point = origin + unit * hit.distance;
        hit.normal = glm::normalize(ToVec3(normal));
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        nearest = hit;
        m_collisionObject = result.m_collisionObject;
        // The measured fraction, not Bullet's first estimate, becomes the limit that
        // needsCollision compares the next objects with.
        m_closestHitFraction = fraction;
        return m_closestHitFraction;
    }

    /// Bullet's ray test against a convex shape (the subsimplex cast) is cheap but reports
    /// hits up to a few centimetres beside a small hull: a shot beside a drawn bottle broke it.
    /// Each convex hit it reports is measured again with the GJK cast, which meets the shape at
    /// its faces (costlier, so only for those). False when the ray misses it after all.
    bool Exact(const btCollisionObject& object, int child, btScalar* fraction,
               btVector3* normal) const {
        const btCollisionShape* shape = object.getCollisionShape();
        btTransform transform = object.getWorldTransform();
        // The hit concerns one child, so both the shape and the transform have to be that child's.
        if (shape->isCompound() && child >= 0) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            transform = transform * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        if (!shape->isConvex()) {
            return true;
        }
        // A sphere with neither radius nor margin is a point, which turns the convex cast into a
        // ray test.
        btSphereShape point(0.0f);
        point.setMargin(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(&point, static_cast<const btConvexShape*>(shape), &simplex);
        btConvexCast::CastResult result;
        result.m_fraction = 1.0f;
        const btTransform from(btMatrix3x3::getIdentity(), ToBt(origin));
        const btTransform to(btMatrix3x3::getIdentity(), ToBt(origin + unit * length));
        // A normal too short to be normalised counts as a miss, since the caller needs a
        // direction.
        if (!cast.calcTimeOfImpact(from, to, transform, transform, result) ||
            result.m_normal.length2() <= btScalar(0.0001)) {
            return false;
        }
        *fraction = result.m_fraction;
        *normal = result.m_normal.normalized();
        return true;
    }

    const PhysicsWorld& physics;
    Vec3 origin;
    Vec3 unit;
    float length;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<RayHit>* all;
    // Its collider stays null until a hit is accepted, which RayCast reads as a miss.
    RayHit nearest;
};

// What one collider of a moving body meets on its way, by the pair rules.
struct PhysicsWorld::SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const CollisionRules& rules, std::vector<SweepHit>& hits)
        : rules(rules), hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Allows also rejects a pair with equal body ids, so a moving body does not meet its own
        // parts.
        return BroadphaseFilter::HasShape(object) &&
               rules.Allows(moverSide, BroadphaseFilter::SideOf(object));
    }

    // The closest fraction is never lowered, so the sweep lists every hit and not just the
    // nearest. Sweep decides afterwards which ones count, as a trigger in front must not hide the
    // wall behind it.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* other = ColliderAt(*result.m_hitCollisionObject, child);
        if (!other) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        hits.push_back({mover, other, result.m_hitFraction, ToVec3(result.m_hitPointLocal),
                        ToVec3(normal.normalized())});
        return m_closestHitFraction;
    }

    const CollisionRules& rules;
    std::vector<SweepHit>& hits;
    // This and moverSide must be set before each convexSweepTest, because hits are filtered and
    // recorded with them.
    Collider* mover = nullptr;
    ContactSide moverSide;
};

// Colliders whose broadphase bounds meet a sphere, tested exactly against it.
struct PhysicsWorld::OverlapCollector final : btDbvt::ICollide {
    OverlapCollector(const PhysicsWorld& physics, Vec3 centre, float radius, uint32_t layerMask,
                     bool hitTriggers, std::vector<Collider*>& out)
        : physics(physics),
          centre(centre),
          radius(radius),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          out(out) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!BroadphaseFilter::HasShape(object)) {
            return;
        }
        // A body's leaf bounds all its solid colliders together, so each is tested by itself. Its
        // triggers have leaves of their own and arrive separately.
        if (const RigidBody* body = BroadphaseFilter::BodyOf(object)) {
            for (Collider* c : body->solids_) {
                Consider(*c);
            }
        } else {
            Consider(*BroadphaseFilter::ColliderOf(object));
        }
    }

    void Consider(Collider& collider) {
        if (physics.AcceptsForQuery(collider, layerMask, hitTriggers) &&
            collider.SurfaceDistance(centre, nullptr) <= radius) {
            out.push_back(&collider);
        }
    }

    const PhysicsWorld& physics;
    Vec3 centre;
    float radius;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<Collider*>& out;
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(engine::World& world)
    : world_(world),
      filter_(std::make_unique<BroadphaseFilter>(rules_)),
      emptyShape_(std::make_unique<btEmptyShape>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get())),
      scratch_(std::make_unique<PhysicsScratch>()) {
    dynamics_->setGravity(ToBt(gravity_));
    // Static colliders move only through Collider::SyncOwnObject, which updates their bounds.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave before the World destroys its subsystems; any still here let go.
    auto release = [this](Collider& c) {
        // Runs while dynamics_ still exists, since members are destroyed only after the
        // destructor's body.
        c.RemoveOwnObject(*dynamics_);
        c.physics_ = nullptr;
        c.id_ = 0;
        c.body_ = nullptr;
        c.pending_ = false;
    };
    for (RigidBody* body : bodies_) {
        for (Collider* c : body->solids_) {
            release(*c);
        }
        for (Collider* c : body->triggers_) {
            release(*c);
        }
        body->solids_.clear();
        body->triggers_.clear();
        body->RemoveFromWorld(*dynamics_);
        body->physics_ = nullptr;
    }
    // A body's triggers are listed here too and so are released a second time; RemoveOwnObject has
    // to accept a collider whose object is already out.
    for (Collider* c : ownObjects_) {
        release(*c);
    }
    for (Collider* c : joinedColliders_) {
        release(*c);
    }
    for (RigidBody* body : joinedBodies_) {
        body->physics_ = nullptr;
        body->pending_ = false;
    }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!IsFinite(gravity)) {
        Log::ErrorF("PhysicsWorld: gravity ({}, {}, {}) is not finite; kept", gravity.x, gravity.y,
                    gravity.z);
        return;
    }
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (RigidBody* body : bodies_) {
        if (body->useGravity_ && !body->isKinematic_) {
            // Bullet keeps gravity per body, and a sleeping body would not react to the new value
            // without being woken.
            body->body_->setGravity(ToBt(gravity));
            body->body_->activate(true);
        }
    }
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    rules_.SetLayersCollide(a, b, collide);
    // Pairs are filtered when they form, so those cached under the old rule would stay. Refreshing
    // a proxy drops its pairs and lets them form again. Queued components have no proxy yet and
    // need nothing.
    for (RigidBody* body : bodies_) {
        dynamics_->refreshBroadphaseProxy(body->body_.get());
    }
    for (Collider* c : ownObjects_) {
        dynamics_->refreshBroadphaseProxy(c->object_.get());
    }
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddBody(RigidBody& body) {
    // Only queues the body, so components may join in any order; the next step or query places it
    // through Sync. The id is set at once, and 0 is left to mean that the body is in no world.
    body.physics_ = this;
    body.id_ = nextBodyId_++;
    body.pending_ = true;
    joinedBodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (body.pending_) {
        std::erase(joinedBodies_, &body);
        body.pending_ = false;
    } else {
        body.RemoveFromWorld(*dynamics_);
        std::erase(bodies_, &body);
        body.body_->setCollisionShape(emptyShape_.get());
        body.compound_.reset();
        // Enabled again, it starts at rest.
        body.body_->setLinearVelocity(btVector3(0, 0, 0));
        body.body_->setAngularVelocity(btVector3(0, 0, 0));
        body.body_->clearForces();
        // Its colliders are placed again: on a body further up, or static.
        for (Collider* c : body.triggers_) {
            c->RemoveOwnObject(*dynamics_);
            std::erase(ownObjects_, c);
        }
        for (auto* list : {&body.solids_, &body.triggers_}) {
            for (Collider* c : *list) {
                c->body_ = nullptr;
                c->childIndex_ = -1;
                c->pending_ = true;
                joinedColliders_.push_back(c);
            }
            list->clear();
        }
    }
    body.physics_ = nullptr;
    body.id_ = 0;
    body.dirty_ = false;
    body.movePosition_.reset();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    collider.physics_ = this;
    collider.id_ = nextColliderId_++;
    collider.pending_ = true;
    joinedColliders_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Has to run before id_ is cleared below, since the tracker finds the pairs by id.
    contacts_.Forget(collider.id_);
    if (collider.pending_) {
        std::erase(joinedColliders_, &collider);
        collider.pending_ = false;
    } else {
        Detach(collider);
    }
    collider.physics_ = nullptr;
    collider.id_ = 0;
}

void PhysicsWorld::Replace(Collider& collider) {
    // A pending collider is placed by the next Sync anyway; queued twice, it would be added to its
    // body twice.
    if (!collider.pending_) {
        Requeue(collider);
    }
}

void PhysicsWorld::Requeue(Collider& collider) {
    Detach(collider);
    collider.pending_ = true;
    joinedColliders_.push_back(&collider);
}

void PhysicsWorld::Detach(Collider& collider) {
    // True for triggers and static colliders, which have objects of their own; a solid collider on
    // a body skips this and is taken out of the body's shape below.
    if (collider.objectInWorld_) {
        collider.RemoveOwnObject(*dynamics_);
        std::erase(ownObjects_, &collider);
    }
    if (RigidBody* body = collider.body_) {
        std::erase(body->triggers_, &collider);
        // The body's shape points at this collider's: rebuild it at once.
        if (std::erase(body->solids_, &collider) > 0 && body->inWorld_) {
            body->Build(*this);
        }
    }
    collider.body_ = nullptr;
    collider.childIndex_ = -1;
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
    // A body still in the queue is marked dirty and built by Sync, so there is nothing to rebuild
    // yet.
    if (!body.inWorld_) {
        return;
    }
    body.Build(*this);
    for (Collider* trigger : body.triggers_) {
        trigger->RetagOwnObject(*dynamics_);
    }
}

// Walks up from the collider's own object, so the nearest body wins. A disabled body has no
// physics_ and is skipped, which lets its colliders go to a body further up or become static.
RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.Xform(); t; t = t->Parent()) {
        for (const auto& component : t->Owner().Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->physics_ == this) {
                return body;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Sync() {
    if (joinedBodies_.empty() && joinedColliders_.empty()) {
        return;
    }
    // New bodies first: colliders already placed below one of them now move with it.
    for (RigidBody* body : joinedBodies_) {
        body->pending_ = false;
        body->dirty_ = true;
        body->depth_ = 0;
        for (const Transform* t = body->Xform().Parent(); t; t = t->Parent()) {
            ++body->depth_;
        }
        // Parents before children, joining bodies after those of their depth already in:
        // an insertion into the sorted list (a stable sort would take a buffer each time).
        bodies_.insert(
            std::upper_bound(bodies_.begin(), bodies_.end(), body->depth_,
                             [](int depth, const RigidBody* b) { return depth < b->depth_; }),
            body);
        scratchColliders_.clear();
        body->Owner().GetComponentsInChildren(scratchColliders_);
        for (Collider* c : scratchColliders_) {
            if (c->physics_ == this && !c->pending_ && c->body_ != body && FindBody(*c) == body) {
                Requeue(*c);
            }
        }
    }
    joinedBodies_.clear();

    for (Collider* c : joinedColliders_) {
        c->pending_ = false;
        RigidBody* body = FindBody(*c);
        c->body_ = body;
        if (body && !c->isTrigger_) {
            body->solids_.push_back(c);
            body->dirty_ = true;
        } else {
            if (body) {
                body->triggers_.push_back(c);
            }
            c->AddOwnObject(*dynamics_);
            ownObjects_.push_back(c);
        }
    }
    joinedColliders_.clear();

    for (RigidBody* body : bodies_) {
        if (body->dirty_) {
            body->Build(*this);
        }
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::OnFixedStep(float stepSeconds) {
    Sync();
    SyncTransforms();
    // Sweep records contacts of its own, so the list has to be cleared before the moves; clearing
    // it later would lose what the sweeps met.
    contacts_.BeginStep();
    for (RigidBody* body : bodies_) {
        body->ApplyMove(*this, stepSeconds);
    }

    // With 0 substeps Bullet takes one step of exactly stepSeconds and keeps no time of its own
    // left over.
    dynamics_->stepSimulation(stepSeconds, 0, stepSeconds);

    for (RigidBody* body : bodies_) {
        body->PushTransform(*dynamics_);
    }
    CollectContacts();
    // Comes last because the hooks may add or remove bodies and colliders, which would change
    // bodies_ under the loops above.
    contacts_.EndStep(world_);
}

void PhysicsWorld::SyncTransforms() {
    for (RigidBody* body : bodies_) {
        body->PullTransform(*this);
    }
    for (Collider* c : ownObjects_) {
        // A new layer does not change the transform stamp, so it is compared separately.
        if (c->Owner().Layer() != c->layer_) {
            c->RetagOwnObject(*dynamics_);
        }
        if (ChainStamp(c->Xform()) != c->stamp_) {
            c->SyncOwnObject(*dynamics_);
        }
    }
}

void PhysicsWorld::CollectContacts() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        // The deepest point stands for the manifold; points of other parts of a compound
        // (other child indices) count on their own.
        const btManifoldPoint* deepest = nullptr;
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            // Bullet keeps points in a manifold while the surfaces are still slightly apart: one
            // at 0.004 m counts as touching, one at 0.006 m does not.
            if (point.getDistance() > kContactSlop) {
                continue;
            }
            const bool otherPart = deepest && (point.m_index0 != deepest->m_index0 ||
                                               point.m_index1 != deepest->m_index1);
            if (otherPart) {
                // Several points of the same part may be added this way; EndStep merges them by
                // pair and keeps the deepest.
                AddContact(manifold, point);
            } else if (!deepest || point.getDistance() < deepest->getDistance()) {
                deepest = &point;
            }
        }
        if (deepest) {
            AddContact(manifold, *deepest);
        }
    }
}

void PhysicsWorld::AddContact(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    Collider* a = ColliderAt(*manifold.getBody0(), point.m_index0);
    Collider* b = ColliderAt(*manifold.getBody1(), point.m_index1);
    if (!a || !b || a == b) {
        return;
    }
    const Vec3 where = ToVec3(point.getPositionWorldOnB());
    // Bullet's normal on B points from B towards A, which is the direction Add expects, and the
    // velocity is that of b as seen from a.
    contacts_.Add(*a, *b, where, ToVec3(point.m_normalWorldOnB),
                  VelocityAt(*b, where) - VelocityAt(*a, where), point.getDistance());
}

// Returns how much of the motion the body may make, 1 for all of it, and records what its
// colliders meet on the way.
float PhysicsWorld::Sweep(RigidBody& body, const btTransform& from, const btTransform& to,
                          float stepSeconds) {
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    // The length is squared, so 1e-12 stands for a move of a millionth of a metre. Only a body
    // that neither moves nor turns is skipped.
    if (motion.length2() < 1e-12f &&
        from.getRotation().angleShortestPath(to.getRotation()) < 1e-6f) {
        return 1.0f;
    }
    sweepHits_.clear();
    SweepCallback callback(rules_, sweepHits_);
    for (size_t i = 0; i < body.solids_.size(); ++i) {
        Collider& c = *body.solids_[i];
        // Entry i of solids_ has to match child i of the compound; ColliderAt relies on the same
        // order.
        const btTransform local = body.compound_
                                      ? body.compound_->getChildTransform(static_cast<int>(i))
                                      : btTransform::getIdentity();
        callback.mover = &c;
        callback.moverSide = body.Side();
        dynamics_->convexSweepTest(c.shape_.get(), from * local, to * local, callback);
    }
    for (Collider* trigger : body.triggers_) {
        // The trigger's offset from the body is worked out from its present world transform, so
        // its object must still stand where it belongs at the from pose.
        const btTransform local = from.inverse() * trigger->object_->getWorldTransform();
        callback.mover = trigger;
        callback.moverSide = trigger->Side();
        dynamics_->convexSweepTest(trigger->shape_.get(), from * local, to * local, callback);
    }

    // A dynamic body stops at the first solid collider; a kinematic one goes through.
    float stop = 1.0f;
    if (!body.isKinematic_) {
        for (const SweepHit& hit : sweepHits_) {
            if (!hit.mover->isTrigger_ && !hit.other->isTrigger_) {
                stop = std::min(stop, hit.fraction);
            }
        }
    }
    // Taken from the sweep itself and not from Bullet's velocity: 0.5 m in a 0.02 s step is 25
    // m/s. Turning is not included.
    const Vec3 moverVelocity = ToVec3(motion) / stepSeconds;
    for (const SweepHit& hit : sweepHits_) {
        // Drops what lies beyond the stop: with a stop at 0.4, a trigger met at 0.3 is reported
        // and one at 0.7 is not. For a kinematic body the stop stays at 1, so all hits count.
        if (hit.fraction <= stop) {
            contacts_.Add(*hit.mover, *hit.other, hit.point, hit.normal,
                          VelocityAt(*hit.other, hit.point) - moverVelocity, 0.0f);
        }
    }
    if (stop >= 1.0f) {
        return 1.0f;
    }
    const float length = motion.length();
    // The back-off is turned into a fraction of the motion: 0.002 m of a 0.1 m move is 0.02, so a
    // stop at 0.5 becomes 0.48. A pure turn has no length to divide by and keeps its stop.
    return length > 0.0f ? std::max(0.0f, stop - kSweepBackoff / length) : stop;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject& object, int childIndex) {
    if (const RigidBody* body = BroadphaseFilter::BodyOf(object)) {
        if (body->compound_) {
            // An index of -1 or one past the list gives null, which the callers treat as no hit.
            return childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids_.size()
                       ? body->solids_[static_cast<size_t>(childIndex)]
                       : nullptr;
        }
        // Without a compound there are no child indices, so the front solid collider stands for
        // the body.
        return body->solids_.empty() ? nullptr : body->solids_.front();
    }
    return BroadphaseFilter::ColliderOf(object);
}

Vec3 PhysicsWorld::VelocityAt(const Collider& collider, Vec3 point) {
    const RigidBody* body = collider.body_;
    // Static colliders, and those whose body is not in Bullet, count as standing still.
    if (!body || !body->inWorld_) {
        return Vec3(0.0f);
    }
    const btRigidBody& b = *body->body_;
    // Bullet wants the offset from the centre of mass and adds the spin there: at 2 rad/s, a point
    // 0.5 m from the axis gains 1 m/s.
    return ToVec3(b.getVelocityInLocalPoint(ToBt(point) - b.getCenterOfMassPosition()));
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::AcceptsForQuery(const Collider& collider, uint32_t layerMask,
                                   bool hitTriggers) const {
    // Bit n of the mask stands for layer n, so a mask of 8 accepts layer 3 only. The layer is read
    // from the object itself, so a change counts at once.
    return ((layerMask >> collider.Owner().Layer()) & 1u) && (hitTriggers || !collider.isTrigger_);
}

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) {
    Vec3 unit;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, unit, length)) {
        return std::nullopt;
    }
    // Objects added or moved since the last step have to be in place before the test. Sync goes
    // first, because SyncTransforms only visits what has been placed.
    Sync();
    SyncTransforms();
    RayCallback callback(*this, origin, unit, length, layerMask, hitTriggers, nullptr);
    dynamics_->rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
    if (!callback.nearest.collider) {
        return std::nullopt;
    }
    return callback.nearest;
}

void PhysicsWorld::RayCastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                              bool hitTriggers, std::vector<RayHit>& out) {
    // Cleared before the ray is checked, so an unusable ray leaves an empty list and not the
    // previous hits.
    out.clear();
    Vec3 unit;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, unit, length)) {
        return;
    }
    Sync();
    SyncTransforms();
    RayCallback callback(*this, origin, unit, length, layerMask, hitTriggers, &out);
    dynamics_->rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
    // Bullet reports hits in the order it visits objects, not by distance.
    std::sort(out.begin(), out.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, uint32_t layerMask,
                                 std::vector<Collider*>& out, bool hitTriggers) {
    out.clear();
    if (!IsFinite(centre) || !(radius >= 0.0f) || !IsFinite(radius)) {
        return;
    }
    Sync();
    SyncTransforms();
    OverlapCollector collector(*this, centre, radius, layerMask, hitTriggers, out);
    const btDbvtVolume volume = btDbvtVolume::FromCR(ToBt(centre), radius);
    for (btDbvt& set : broadphase_->m_sets) {
        set.collideTVNoStackAlloc(set.m_root, volume, scratch_->overlapStack, collector);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
}

}  // namespace engine
