#pragma once
// The bridge between Bullet's collision objects and our components: tags each object with
// its owner and what the pair rules need, and tells Bullet's broadphase which new pairs to
// keep, by those rules. Owned by the PhysicsWorld. Internal to engine/physics.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/CollisionRules.h"

class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;

class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const CollisionRules& rules) : rules_(rules) {}

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    /// Marks the object of a body. hasShape: the body has solid colliders (else it touches
    /// nothing).
    static void TagBody(btCollisionObject& object, RigidBody& body, const ContactSide& side,
                        bool hasShape);
    /// Marks the own object of a static collider or a trigger.
    static void TagCollider(btCollisionObject& object, Collider& collider, const ContactSide& side);
    static ContactSide SideOf(const btCollisionObject& object);
    /// The body owning the object, or null when a collider owns it.
    static RigidBody* BodyOf(const btCollisionObject& object);
    /// The collider owning the object, or null when a body owns it.
    static Collider* ColliderOf(const btCollisionObject& object);
    static bool HasShape(const btCollisionObject& object);

private:
    const CollisionRules& rules_;
};

}  // namespace engine
