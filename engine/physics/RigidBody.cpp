#include "engine/physics/RigidBody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BroadphaseFilter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsScratch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

using physics::ChainStamp;
using physics::IsFinite;
using physics::Pose;
using physics::ReportContent;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec3;

namespace {

// Inertia per kg of a body with no solid collider: a solid ball of 0.1 m radius.
constexpr float kBareInertia = 0.4f * 0.1f * 0.1f;

// Bullet damps by v *= (1 - d)^dt; this gives v *= 1 / (1 + drag · dt) per fixed step.
float DampingFor(float drag) {
    // Solves (1 - d)^dt = 1 / (1 + drag · dt) for d. Were the step 0.02 s, drag 5 would give d = 1
    // - 1.1^-50, about 0.9915, and one step would then divide the speed by 1.1. Drag 0 gives d =
    // 0, and a non-negative drag keeps d between 0 and 1, the range Bullet accepts.
    const float dt = Time::kFixedStep;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// Measures the box around the shape in the shape's own frame, not its true volume. Build uses it
// only as a relative weight between colliders.
float AabbVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return size.x() * size.y() * size.z();
}

/// Whether the body, where it stands, touches a solid collider (a shelf under a bottle).
bool Touches(btDiscreteDynamicsWorld& dynamics, btRigidBody& body) {
    struct Contact : btCollisionWorld::ContactResultCallback {
        bool found = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int, const btCollisionObjectWrapper* b, int, int) override {
            const btCollisionObject* other = a->getCollisionObject();
            if (other == self) {
                other = b->getCollisionObject();
            }
            found = found || (other->hasContactResponse() && point.getDistance() < 0.005f);
            return 0.0f;
        }
        const btCollisionObject* self = nullptr;
    } contact;
    contact.self = &body;
    dynamics.contactTest(&body, contact);
    return contact.found;
}

}  // namespace

void RigidBody::Reflect(TypeBuilder<RigidBody>& t) {
    t.Reusable();
    t.Field("mass", &RigidBody::mass_);
    t.Field("drag", &RigidBody::drag_);
    t.Field("angularDrag", &RigidBody::angularDrag_);
    t.Field("useGravity", &RigidBody::useGravity_);
    t.Field("isKinematic", &RigidBody::isKinematic_);
    t.Field("freezeRotationX", &RigidBody::freezeX_);
    t.Field("freezeRotationY", &RigidBody::freezeY_);
    t.Field("freezeRotationZ", &RigidBody::freezeZ_);
    t.Field("startAsleep", &RigidBody::startAsleep_);
}

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (physics_) {
        physics_->RemoveBody(*this);
    }
}

// Only registers the body. The Bullet object is made later by Build, so accessors go through
// Placed or Ready rather than touching body_ directly.
void RigidBody::OnEnable() {
    if (PhysicsWorld* physics = World().Service<PhysicsWorld>()) {
        physics->AddBody(*this);
    } else {
        Log::WarningF("{} on \"{}\": this world has no physics; the body does nothing", kTypeName,
                      Owner().Path());
    }
}

void RigidBody::OnDisable() {
    if (physics_) {
        physics_->RemoveBody(*this);
    }
}

void RigidBody::OnReuse() {
    placedBefore_ = false;
    movePosition_.reset();
}

// ---------------------------------------------------------------- settings

void RigidBody::SetMass(float kilograms) {
    // The order matters: the field is made usable before ApplyDynamics hands it to Bullet. With no
    // Bullet body yet, ApplyDynamics returns at once and Build picks the value up later.
    mass_ = kilograms;
    SanitizeFields();
    ApplyDynamics();
}

void RigidBody::SetDrag(float perSecond) {
    drag_ = perSecond;
    SanitizeFields();
    ApplyDynamics();
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyDynamics();
}

void RigidBody::SetKinematic(bool kinematic) {
    // Switching needs a full rebuild, because mass, collision flags, activation state and the tag
    // for the broadphase filter all depend on it. A body that is not in the world just stores the
    // flag, which Build reads.
    if (kinematic == isKinematic_) {
        return;
    }
    isKinematic_ = kinematic;
    if (physics_ && inWorld_) {
        physics_->RebuildBody(*this);
    }
}

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeX_ = x;
    freezeY_ = y;
    freezeZ_ = z;
    ApplyDynamics();
}

// Runs in the setters and again in Build, because the reflected fields are bound straight to the
// members and can change without a setter. The finite test is needed beside the comparison, since
// NaN is not less than anything.
void RigidBody::SanitizeFields() {
    if (!IsFinite(mass_) || mass_ < kMinMass) {
        ReportContent(kTypeName, Owner(), "mass", "{} is not a usable mass; using {}", mass_,
                      kMinMass);
        mass_ = kMinMass;
    }
    for (auto [field, value] : {std::pair{"drag", &drag_}, {"angularDrag", &angularDrag_}}) {
        if (!IsFinite(*value) || *value < 0.0f) {
            ReportContent(kTypeName, Owner(), field, "{} is not a usable drag; using 0", *value);
            *value = 0.0f;
        }
    }
}

// Can be repeated at any time without removing the body from the world; does nothing before the
// first Build.
void RigidBody::ApplyDynamics() {
    if (!body_) {
        return;
    }
    body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
    const btVector3 free(freezeX_ ? 0.0f : 1.0f, freezeY_ ? 0.0f : 1.0f, freezeZ_ ? 0.0f : 1.0f);
    body_->setAngularFactor(free);
    // The angular factor only limits later changes, so spin already present about a newly frozen
    // axis has to be stripped here or it would carry on.
    body_->setAngularVelocity(body_->getAngularVelocity() * free);
    if (useGravity_) {
        // The flag decides whether Bullet applies the world's gravity to the body when it is added
        // or when world gravity changes. Without it, a body with gravity turned off would get it
        // back in addRigidBody.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(physics_ ? physics_->Gravity() : Vec3(0.0f)));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A kinematic body must keep the zero mass that Build gave it. For a dynamic one, unitInertia_
    // is the inertia at 1 kg, so a new mass needs only a multiplication and no rebuild.
    // setMassProps also recomputes the gravity force from the acceleration set above, so it comes
    // after it.
    if (!isKinematic_) {
        body_->setMassProps(mass_, ToBt(unitInertia_ * mass_));
        body_->updateInertiaTensor();
    }
}

// ---------------------------------------------------------------- state

const btRigidBody* RigidBody::Placed() const {
    // Joining and rebuilding are deferred, so even a read may have to place the body first. The
    // result is null while the body is not in the world, which callers treat as zero velocity or
    // as nothing to do.
    if (physics_ && (pending_ || dirty_)) {
        physics_->Sync();
    }
    return inWorld_ ? body_.get() : nullptr;
}

// For calls that change the body. Pulling the transform first means a force or velocity acts at
// the object's present pose. The pull may rebuild, but Build reuses the same btRigidBody, so its
// velocities survive.
btRigidBody* RigidBody::Ready() {
    if (!Placed()) {
        return nullptr;
    }
    // Game code may have moved the object since the last step.
    PullTransform(*physics_);
    return body_.get();
}

Vec3 RigidBody::Velocity() const {
    const btRigidBody* body = Placed();
    return body ? ToVec3(body->getLinearVelocity()) : Vec3(0.0f);
}

void RigidBody::SetVelocity(Vec3 metresPerSecond) {
    if (!IsFinite(metresPerSecond)) {
        ReportContent(kTypeName, Owner(), "velocity", "({}, {}, {}) is not finite; ignored",
                      metresPerSecond.x, metresPerSecond.y, metresPerSecond.z);
        return;
    }
    btRigidBody* body = Ready();
    if (!body || isKinematic_) {
        return;
    }
    body->setLinearVelocity(ToBt(metresPerSecond));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new
    // velocity would have no effect until something else woke it.
    body->activate(true);
}

void RigidBody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (!IsFinite(radiansPerSecond)) {
        ReportContent(kTypeName, Owner(), "angularVelocity", "({}, {}, {}) is not finite; ignored",
                      radiansPerSecond.x, radiansPerSecond.y, radiansPerSecond.z);
        return;
    }
    btRigidBody* body = Ready();
    if (!body || isKinematic_) {
        return;
    }
    // The factor is 0 on frozen axes, so a requested spin about them is dropped rather than
    // stored.
    body->setAngularVelocity(ToBt(radiansPerSecond) * body->getAngularFactor());
    body->activate(true);
}

Vec3 RigidBody::WorldCenterOfMass() const {
    // Called for its side effect: a pending rebuild may change centerOfMass_. The pose itself
    // comes from the transform, so moves by game code count at once.
    Placed();
    return Xform().Position() + Xform().Rotation() * centerOfMass_;
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* body = Placed();
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (btRigidBody* body = Ready()) {
        body->activate(true);
    }
}

// ---------------------------------------------------------------- forces and moves

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!IsFinite(force)) {
        ReportContent(kTypeName, Owner(), "force", "({}, {}, {}) is not finite; ignored", force.x,
                      force.y, force.z);
        return;
    }
    btRigidBody* body = Ready();
    if (!body || isKinematic_) {
        return;
    }
    body->activate(true);
    // Force and Acceleration accumulate until the step integrates them; Impulse and VelocityChange
    // alter the velocity immediately. The two modes that ignore mass multiply by it, because
    // Bullet divides it out again: at 2 kg, a VelocityChange of 3 becomes an impulse of 6 and adds
    // 3 m/s.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!IsFinite(force) || !IsFinite(centre) || !IsFinite(upwardsModifier) || !IsFinite(radius) ||
        radius <= 0.0f) {
        ReportContent(kTypeName, Owner(), "explosion",
                      "force {}, centre ({}, {}, {}), radius {}, upwards {} is not usable; ignored",
                      force, centre.x, centre.y, centre.z, radius, upwardsModifier);
        return;
    }
    // Ready comes before solids_ and the centre of mass are used, so that both reflect the current
    // placement.
    if (!Ready() || isKinematic_) {
        return;
    }
    const Vec3 com = WorldCenterOfMass();
    float distance = glm::length(com - centre);
    // Falloff is measured to the nearest solid surface, so a large body is hit when its edge is in
    // range. A centre inside a collider counts as distance 0 and gives the full force. Without
    // solids, the distance to the centre of mass stands.
    if (!solids_.empty()) {
        distance = SIMD_INFINITY;
        for (const Collider* c : solids_) {
            distance = std::min(distance, std::max(c->SurfaceDistance(centre, nullptr), 0.0f));
        }
    }
    if (distance >= radius) {
        return;
    }
    // Lowering the centre tilts the push upwards without changing the falloff. With the centre at
    // the origin, the centre of mass at (3, 0, 0) and a modifier of 4, the direction is (0.6, 0.8,
    // 0). Force 100, radius 5 and distance 2 leave 60, so AddForce receives (36, 48, 0).
    const Vec3 away = com - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A blast right at the centre of mass has no direction to normalise, so it pushes straight up.
    const Vec3 direction = length > 1e-6f ? away / length : Vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void RigidBody::MovePosition(Vec3 worldPosition) {
    if (!IsFinite(worldPosition)) {
        ReportContent(kTypeName, Owner(), "MovePosition", "({}, {}, {}) is not finite; ignored",
                      worldPosition.x, worldPosition.y, worldPosition.z);
        return;
    }
    // Only stored; ApplyMove consumes it. A second call before then replaces the first.
    movePosition_ = worldPosition;
}

// ---------------------------------------------------------------- glue

ContactSide RigidBody::Side() const {
    return {Owner().Layer(), id_, !isKinematic_, false};
}

// Undoes the centre-of-mass offset, which is kept in the body's rotated but unscaled frame. With
// an offset of (0, 1, 0) and a body at (5, 3, 0) turned 90° about Z, the rotated offset is (-1, 0,
// 0) and the object sits at (6, 3, 0). BodyTransformOf is the exact inverse.
void RigidBody::ObjectPoseOf(const btTransform& bodyTransform, Vec3& position,
                             Quat& rotation) const {
    rotation = ToQuat(bodyTransform.getRotation());
    position = ToVec3(bodyTransform.getOrigin()) - rotation * centerOfMass_;
}

btTransform RigidBody::BodyTransformOf(Vec3 position, Quat rotation) const {
    return ToBt(rotation, position + rotation * centerOfMass_);
}

void RigidBody::RemoveFromWorld(btDiscreteDynamicsWorld& dynamics) {
    if (inWorld_) {
        dynamics.removeRigidBody(body_.get());
        inWorld_ = false;
    }
}

void RigidBody::Build(PhysicsWorld& physics) {
    btDiscreteDynamicsWorld& dynamics = *physics.dynamics_;
    RemoveFromWorld(dynamics);
    SanitizeFields();

    Vec3 lastPosition(0.0f);
    Quat lastRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (body_) {
        ObjectPoseOf(body_->getWorldTransform(), lastPosition, lastRotation);
    }
    rawScale_ = Xform().LossyScale();
    const Pose pose = physics::SafePose(Owner(), kTypeName, lastPosition, lastRotation);

    // Each solid collider's shape and its pose in the body's frame (rotated, unscaled).
    const Quat toBody = glm::inverse(pose.rotation);
    childSolids_ = false;
    std::vector<btTransform>& parts = physics.scratch_->parts;
    parts.clear();
    for (Collider* c : solids_) {
        const bool own = &c->Owner() == &Owner();
        const Pose colliderPose =
            own ? pose : physics::SafePose(c->Owner(), c->TypeName(), pose.position, pose.rotation);
        c->EnsureShape(colliderPose.scale);
        const btTransform world = c->ShapeTransform(colliderPose);
        parts.push_back(ToBt(toBody * ToQuat(world.getRotation()),
                             toBody * (ToVec3(world.getOrigin()) - pose.position)));
        childSolids_ = childSolids_ || !own;
        c->stamp_ = ChainStamp(c->Xform(), &Xform());
    }

    // One collider that is not turned against the body is used directly, with the centre of
    // mass at its centre; anything else becomes a compound around the volume-weighted centre.
    btCollisionShape* shape = physics.emptyShape_.get();
    std::unique_ptr<btCompoundShape> compound;
    centerOfMass_ = Vec3(0.0f);
    unitInertia_ = Vec3(kBareInertia);
    if (solids_.size() == 1 && std::fabs(parts[0].getRotation().w()) > 1.0f - 1e-6f) {
        shape = solids_[0]->shape_.get();
        centerOfMass_ = ToVec3(parts[0].getOrigin());
        solids_[0]->childIndex_ = -1;
    } else if (!solids_.empty()) {
        float totalWeight = 0.0f;
        Vec3 weighted(0.0f);
        for (size_t i = 0; i < solids_.size(); ++i) {
            const float weight = std::max(AabbVolume(*solids_[i]->shape_), 1e-9f);
            weighted += weight * ToVec3(parts[i].getOrigin());
            totalWeight += weight;
        }
        centerOfMass_ = weighted / totalWeight;
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids_.size()));
        for (size_t i = 0; i < solids_.size(); ++i) {
            btTransform local = parts[i];
            local.setOrigin(local.getOrigin() - ToBt(centerOfMass_));
            compound->addChildShape(local, solids_[i]->shape_.get());
            solids_[i]->childIndex_ = static_cast<int>(i);
        }
        shape = compound.get();
    }
    if (!solids_.empty()) {
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        unitInertia_ = ToVec3(inertia);
    }

    if (!body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, shape,
                                                      ToBt(unitInertia_ * mass_));
        body_ = std::make_unique<btRigidBody>(info);
    } else {
        body_->setCollisionShape(shape);
    }
    compound_ = std::move(compound);  // the old compound goes once nothing points at it
    body_->setCenterOfMassTransform(BodyTransformOf(pose.position, pose.rotation));

    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags);
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    ApplyDynamics();
    body_->updateInertiaTensor();

    // Bullet's continuous detection for bodies that move more than their own thickness in a
    // step (shot pieces, blasted bottles).
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float thinnest = solids_.empty() ? 0.0f : std::min({half.x(), half.y(), half.z()});
    body_->setCcdMotionThreshold(thinnest);
    body_->setCcdSweptSphereRadius(0.5f * thinnest);

    layer_ = Owner().Layer();
    BroadphaseFilter::TagBody(*body_, *this, Side(), !solids_.empty());
    dynamics.addRigidBody(body_.get(), static_cast<int>(1u << layer_), -1);
    if (startAsleep_ && !placedBefore_ && !isKinematic_ && Touches(dynamics, *body_)) {
        body_->forceActivationState(ISLAND_SLEEPING);
    }
    placedBefore_ = true;
    inWorld_ = true;
    dirty_ = false;
    stamp_ = ChainStamp(Xform());
}

void RigidBody::Teleport(const Pose& pose) {
    const btTransform transform = BodyTransformOf(pose.position, pose.rotation);
    body_->setWorldTransform(transform);
    // Setting both poses makes this a jump: Bullet derives a kinematic body's velocity from the
    // difference between them. Velocities of a dynamic body are left as they are.
    body_->setInterpolationWorldTransform(transform);
    if (!isKinematic_) {
        body_->activate(true);
    }
}

void RigidBody::MoveTriggers(btDiscreteDynamicsWorld& dynamics) {
    // Triggers are collision objects of their own, outside the body's shape, so they do not follow
    // it by themselves.
    for (Collider* trigger : triggers_) {
        trigger->SyncOwnObject(dynamics);
    }
}

void RigidBody::PullTransform(PhysicsWorld& physics) {
    btDiscreteDynamicsWorld& dynamics = *physics.dynamics_;
    // A layer change leaves the pose alone, so it needs only a new tag and a proxy refresh, which
    // makes Bullet choose the pairs afresh.
    if (Owner().Layer() != layer_) {
        layer_ = Owner().Layer();
        BroadphaseFilter::TagBody(*body_, *this, Side(), !solids_.empty());
        dynamics.refreshBroadphaseProxy(body_.get());
    }
    Transform& xform = Xform();
    bool partsMoved = false;
    if (childSolids_) {
        for (const Collider* c : solids_) {
            partsMoved = partsMoved || ChainStamp(c->Xform(), &xform) != c->stamp_;
        }
    }
    if (!partsMoved && ChainStamp(xform) == stamp_) {
        return;
    }
    // Shapes, centre of mass and inertia depend on scale and on where the parts sit, so a teleport
    // is not enough. Build records fresh stamps itself, hence the early return.
    if (partsMoved || xform.LossyScale() != rawScale_) {
        physics.RebuildBody(*this);
        return;
    }
    Vec3 lastPosition;
    Quat lastRotation;
    ObjectPoseOf(body_->getWorldTransform(), lastPosition, lastRotation);
    Teleport(physics::SafePlacement(Owner(), kTypeName, lastPosition, lastRotation));
    MoveTriggers(dynamics);
    stamp_ = ChainStamp(xform);
}

void RigidBody::ApplyMove(PhysicsWorld& physics, float stepSeconds) {
    if (!movePosition_) {
        return;
    }
    const btTransform from = body_->getWorldTransform();
    Vec3 position;
    Quat rotation;
    ObjectPoseOf(from, position, rotation);
    position = *movePosition_;
    movePosition_.reset();

    btTransform to = BodyTransformOf(position, rotation);
    const float reached = physics.Sweep(*this, from, to, stepSeconds);
    if (reached < 1.0f) {
        to.setOrigin(from.getOrigin().lerp(to.getOrigin(), reached));
        to.setRotation(from.getRotation().slerp(to.getRotation(), reached));
    }
    // A kinematic body keeps its previous pose as the interpolation pose, so Bullet gives it
    // the velocity of the move and it pushes what it meets; a dynamic one jumps.
    body_->setWorldTransform(to);
    if (!isKinematic_) {
        body_->setInterpolationWorldTransform(to);
        body_->activate(true);
    }
    ObjectPoseOf(to, position, rotation);
    Xform().SetPosition(position);
    Xform().SetRotation(rotation);
    stamp_ = ChainStamp(Xform());
    MoveTriggers(*physics.dynamics_);
}

void RigidBody::PushTransform(btDiscreteDynamicsWorld& dynamics) {
    // Kinematic bodies are driven from the transform side, and a sleeping body has not moved, so
    // neither has anything to write back.
    if (isKinematic_ || !body_->isActive()) {
        return;
    }
    const btTransform& transform = body_->getWorldTransform();
    if (!IsFinite(transform) || !IsFinite(ToVec3(body_->getLinearVelocity())) ||
        !IsFinite(ToVec3(body_->getAngularVelocity()))) {
        ReportContent(kTypeName, Owner(), "position",
                      "the simulation went non-finite; the body is put back and stopped");
        // The bad pose has not been written out, so the transform still holds a pose from before
        // it and can restore the body. The velocities are cleared too, or a non-finite one would
        // spoil the next step again.
        Teleport(physics::WorldPose(Xform()));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    Vec3 position;
    Quat rotation;
    ObjectPoseOf(transform, position, rotation);
    Transform& xform = Xform();
    xform.SetPosition(position);
    xform.SetRotation(rotation);
    stamp_ = ChainStamp(xform);
    MoveTriggers(dynamics);
}

}  // namespace engine
