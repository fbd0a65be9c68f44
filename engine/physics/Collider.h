#pragma once
// Base of the collider components: the shape of an object for contacts, ray casts and overlap
// tests. A collider moves with the RigidBody on its object or on the nearest parent that has
// one (several colliders make one compound body); without a body it is static. A trigger
// reports trigger enter and exit and pushes nothing. Owned by its GameObject; the world's
// PhysicsWorld simulates it.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/CollisionRules.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics {
struct Pose;
}  // namespace physics

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    /// Fields: "isTrigger", "center".
    static void Reflect(TypeBuilder<Collider>& t);

    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    /// Switching starts the collider's contacts afresh (no exits for the old ones).
    void SetTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's local (scaled) space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    /// The body this collider moves with; null when it is static or not in a physics world.
    RigidBody* AttachedBody() const;
    /// The point of this collider nearest to `point` (world space); `point` itself when it is
    /// inside. Without a physics world, the object's position.
    Vec3 ClosestPoint(Vec3 point);

    void OnEnable() override;
    void OnDisable() override;
    /// A shape rebuilt during the last use (a size or scale changed) is built again.
    void OnReuse() override;

protected:
    /// The collision shape, sized for the object's absolute world scale `scale` (each axis at
    /// least physics::kMinExtent), centred on its own origin. Never changed once built, so it
    /// may be shared.
    virtual std::shared_ptr<btConvexShape> MakeShape(Vec3 scale) = 0;
    /// Derived setters call this when a size changed: the shape is rebuilt before the next
    /// step or query.
    void ShapeChanged();
    /// The physics world while the collider is in one.
    PhysicsWorld* Physics() const { return physics_; }

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ContactTracker;

    /// Rebuilds the shape when the scale or a size changed; true when it was replaced.
    bool EnsureShape(Vec3 absoluteScale);
    /// World transform of the shape for an object pose (the centre offset applied).
    btTransform ShapeTransform(const physics::Pose& pose) const;
    /// Where Bullet has the shape now; false when it is not in the world.
    bool CurrentTransform(btTransform& out) const;
    /// Metres from `point` to the surface, negative inside; `closest` gets the nearest surface
    /// point (or `point` when inside). A large value when the collider is not in the world.
    float SurfaceDistance(Vec3 point, Vec3* closest) const;
    ContactSide Side() const;

    /// Own collision object for a static collider or a trigger: built, added, moved, removed.
    void AddOwnObject(btDiscreteDynamicsWorld& dynamics);
    void RemoveOwnObject(btDiscreteDynamicsWorld& dynamics);
    /// Follows the object's transform (and rebuilds the shape when its scale changed).
    void SyncOwnObject(btDiscreteDynamicsWorld& dynamics);
    /// Re-tags the own object after its layer or its body's motion changed.
    void RetagOwnObject(btDiscreteDynamicsWorld& dynamics);

    bool isTrigger_ = false;
    Vec3 center_{0.0f};

    PhysicsWorld* physics_ = nullptr;  // while registered
    uint32_t id_ = 0;                  // registration id, fresh at each enable; 0 when out
    RigidBody* body_ = nullptr;        // the body it moves with, once placed
    bool pending_ = false;             // waiting for PhysicsWorld::Sync to place it
    bool shapeDirty_ = true;
    int shapeBuilds_ = 0;    // shapes built since the component was made or last reused
    Vec3 shapeScale_{0.0f};  // the usable scale the shape was built for
    Vec3 rawScale_{0.0f};    // the object's lossy scale then
    std::shared_ptr<btConvexShape> shape_;       // may be shared with colliders of equal shape
    std::unique_ptr<btCollisionObject> object_;  // static colliders and triggers only
    bool objectInWorld_ = false;
    int childIndex_ = -1;  // place in the body's compound shape; -1 when the shape is direct
    // ChainStamp of the transform when its pose last went to Bullet (for a collider of a body:
    // up to the body's object), and the layer the object had then.
    uint64_t stamp_ = 0;
    int layer_ = 0;
};

}  // namespace engine
