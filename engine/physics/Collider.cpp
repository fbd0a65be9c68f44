#include "engine/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BroadphaseFilter.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace engine {

using physics::ChainStamp;
using physics::IsFinite;
using physics::Pose;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec3;

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Reusable();
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("center", &Collider::center_);
}

Collider::Collider() = default;

Collider::~Collider() {
    // physics_ is set only while registered, so a collider that OnDisable has taken out is not
    // removed again.
    if (physics_) {
        physics_->RemoveCollider(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = World().Service<PhysicsWorld>()) {
        physics->AddCollider(*this);
    } else {
        Log::WarningF("{} on \"{}\": this world has no physics; the collider does nothing",
                      TypeName(), Owner().Path());
    }
}

void Collider::OnDisable() {
    if (physics_) {
        physics_->RemoveCollider(*this);
    }
}

void Collider::OnReuse() {
    shapeDirty_ = shapeDirty_ || shapeBuilds_ > 1;
    shapeBuilds_ = 0;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) {
        return;
    }
    isTrigger_ = trigger;
    // Held in a local because physics_ is tied to being registered and cannot be relied on between
    // the two calls.
    if (PhysicsWorld* physics = physics_) {
        physics->RemoveCollider(*this);
        physics->AddCollider(*this);
    }
}

void Collider::SetCenter(Vec3 center) {
    if (!IsFinite(center)) {
        physics::ReportContent(TypeName(), Owner(), "center", "({}, {}, {}) is not finite; kept",
                               center.x, center.y, center.z);
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Set even outside a physics world, so that a later enable does not reuse the old shape.
    shapeDirty_ = true;
    if (physics_) {
        physics_->Replace(*this);
    }
}

RigidBody* Collider::AttachedBody() const {
    // Until Sync has placed a pending collider, body_ may not yet name the body it belongs to.
    if (physics_ && pending_) {
        physics_->Sync();
    }
    return body_;
}

Vec3 Collider::ClosestPoint(Vec3 point) {
    if (physics_) {
        physics_->Sync();
        physics_->SyncTransforms();
    }
    // The fallback answer: SurfaceDistance leaves closest untouched when the collider is not in
    // the world or the solver finds no distance.
    Vec3 closest = Xform().Position();
    SurfaceDistance(point, &closest);
    return closest;
}

bool Collider::EnsureShape(Vec3 absoluteScale) {
    if (shape_ && !shapeDirty_ && absoluteScale == shapeScale_) {
        return false;
    }
    if (!IsFinite(center_)) {
        physics::ReportContent(TypeName(), Owner(), "center", "not finite; using (0, 0, 0)");
        center_ = Vec3(0.0f);
    }
    shape_ = MakeShape(absoluteScale);
    ++shapeBuilds_;
    shapeScale_ = absoluteScale;
    shapeDirty_ = false;
    return true;
}

btTransform Collider::ShapeTransform(const Pose& pose) const {
    // The centre is scaled, then rotated, then moved: centre (0, 1, 0) at scale 2 on an unrotated
    // object at (5, 0, 0) puts the shape at (5, 2, 0).
    return ToBt(pose.rotation, pose.position + pose.rotation * (pose.scale * center_));
}

bool Collider::CurrentTransform(btTransform& out) const {
    if (objectInWorld_) {
        out = object_->getWorldTransform();
        return true;
    }
    // A trigger is not part of its body's shape, so without its own object in the world it has no
    // pose, even when body_ is set.
    if (!body_ || !body_->inWorld_ || !shape_ || isTrigger_) {
        return false;
    }
    out = body_->body_->getWorldTransform();
    if (childIndex_ >= 0) {
        out = out * body_->compound_->getChildTransform(childIndex_);
    }
    return true;
}

float Collider::SurfaceDistance(Vec3 point, Vec3* closest) const {
    btTransform transform;
    if (!CurrentTransform(transform)) {
        return SIMD_INFINITY;
    }
    btGjkEpaSolver2::sResults result;
    // The point is tested as a sphere with margin 0, so the result is the distance of the point
    // itself.
    const btScalar distance =
        btGjkEpaSolver2::SignedDistance(ToBt(point), 0.0f, shape_.get(), transform, result);
    if (closest && distance < SIMD_INFINITY) {
        *closest = distance <= 0.0f ? point : ToVec3(result.witnesses[0]);
    }
    return distance;
}

ContactSide Collider::Side() const {
    return {Owner().Layer(), body_ ? body_->id_ : 0u, body_ && !body_->IsKinematic(), isTrigger_};
}

void Collider::AddOwnObject(btDiscreteDynamicsWorld& dynamics) {
    // Kept as read, before SafePose makes it usable, so that SyncOwnObject compares raw scale with
    // raw scale.
    rawScale_ = Xform().LossyScale();
    const Pose pose = physics::SafePose(Owner(), TypeName(), Vec3(0.0f), Quat(1, 0, 0, 0));
    EnsureShape(pose.scale);
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
    }
    object_->setCollisionShape(shape_.get());
    // The object is reused after a removal, so flags from its earlier role as trigger, static or
    // kinematic are cleared first.
    int flags = object_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (isTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // A trigger riding on a body is moved by us, never simulated: kinematic, always awake.
    flags |= body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object_->setCollisionFlags(flags);
    // Forced because Bullet's plain setter will not leave DISABLE_DEACTIVATION, which a reused
    // object may still have from riding on a body.
    object_->forceActivationState(body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const btTransform transform = ShapeTransform(pose);
    object_->setWorldTransform(transform);
    object_->setInterpolationWorldTransform(transform);
    layer_ = Owner().Layer();
    BroadphaseFilter::TagCollider(*object_, *this, Side());
    // Layer 3 gives group 1 << 3 = 8. The mask -1 has every bit set, which leaves the choice of
    // pairs to BroadphaseFilter.
    dynamics.addCollisionObject(object_.get(), static_cast<int>(1u << layer_), -1);
    objectInWorld_ = true;
    stamp_ = ChainStamp(Xform());
}

void Collider::RemoveOwnObject(btDiscreteDynamicsWorld& dynamics) {
    if (objectInWorld_) {
        dynamics.removeCollisionObject(object_.get());
        objectInWorld_ = false;
    }
}

void Collider::SyncOwnObject(btDiscreteDynamicsWorld& dynamics) {
    const btTransform& last = object_->getWorldTransform();
    const Quat lastRotation = ToQuat(last.getRotation());
    // Undoes ShapeTransform to get the object's last pose: a shape at (5, 2, 0) with centre (0, 1,
    // 0) and scale 2 gives (5, 0, 0). This needs the scale the shape was built with, so it comes
    // before EnsureShape replaces shapeScale_.
    const Vec3 lastPosition = ToVec3(last.getOrigin()) - lastRotation * (shapeScale_ * center_);
    Pose pose = physics::SafePlacement(Owner(), TypeName(), lastPosition, lastRotation);
    pose.scale = shapeScale_;
    const Vec3 rawScale = Xform().LossyScale();
    // While the raw scale stands still, the usable one is kept, so EnsureShape rebuilds only for a
    // dirty shape.
    if (rawScale != rawScale_) {
        rawScale_ = rawScale;
        pose.scale = physics::UsableScale(Owner(), TypeName(), rawScale);
    }
    if (EnsureShape(pose.scale)) {
        // A new shape needs a new broadphase entry; the pairs themselves are kept by id.
        dynamics.removeCollisionObject(object_.get());
        object_->setCollisionShape(shape_.get());
        object_->setWorldTransform(ShapeTransform(pose));
        dynamics.addCollisionObject(object_.get(), static_cast<int>(1u << layer_), -1);
    } else {
        object_->setWorldTransform(ShapeTransform(pose));
        // Updates the broadphase box at once, so a query made before the next step finds the
        // collider at its new place.
        dynamics.updateSingleAabb(object_.get());
    }
    stamp_ = ChainStamp(Xform());
}

void Collider::RetagOwnObject(btDiscreteDynamicsWorld& dynamics) {
    layer_ = Owner().Layer();
    BroadphaseFilter::TagCollider(*object_, *this, Side());
    // Bullet consults the filter when a pair forms, so the proxy is made anew, after the tagging,
    // to have its pairs judged by the new tags.
    dynamics.refreshBroadphaseProxy(object_.get());
}

}  // namespace engine
