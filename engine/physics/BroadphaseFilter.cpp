/*
 * Packs a collision object's owner, layer, body id and flags into Bullet's user pointer and three
 * user indices, and reads them back when the broadphase asks about a pair. Tag is the one writer
 * here and the readers depend on its layout, so an object must be tagged before Bullet looks for
 * its pairs.
 */
#include "engine/physics/BroadphaseFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {

// Flag bits in a collision object's second user index.
constexpr int kOwnedByBody = 1;
constexpr int kDynamic = 2;
constexpr int kTrigger = 4;
// Stored as the negative, so a collider's own object, tagged with flags 0, counts as having a
// shape.
constexpr int kNoShape = 8;

void Tag(btCollisionObject& object, void* owner, int flags, const ContactSide& side) {
    object.setUserPointer(owner);
    object.setUserIndex(side.layer);
    // A body with a shape on a dynamic side gets 1 | 2 = 3; a trigger riding on such a body gets 2
    // | 4 = 6.
    object.setUserIndex2(flags | (side.dynamic ? kDynamic : 0) | (side.trigger ? kTrigger : 0));
    object.setUserIndex3(static_cast<int>(side.bodyId));
}

}  // namespace

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto& objectA = *static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto& objectB = *static_cast<const btCollisionObject*>(b->m_clientObject);
    return HasShape(objectA) && HasShape(objectB) &&
           rules_.Allows(SideOf(objectA), SideOf(objectB));
}

void BroadphaseFilter::TagBody(btCollisionObject& object, RigidBody& body, const ContactSide& side,
                               bool hasShape) {
    Tag(object, &body, kOwnedByBody | (hasShape ? 0 : kNoShape), side);
}

void BroadphaseFilter::TagCollider(btCollisionObject& object, Collider& collider,
                                   const ContactSide& side) {
    Tag(object, &collider, 0, side);
}

ContactSide BroadphaseFilter::SideOf(const btCollisionObject& object) {
    const int flags = object.getUserIndex2();
    return {object.getUserIndex(), static_cast<uint32_t>(object.getUserIndex3()),
            (flags & kDynamic) != 0, (flags & kTrigger) != 0};
}

// The user pointer is untyped, so kOwnedByBody decides which cast is valid here and in ColliderOf.
RigidBody* BroadphaseFilter::BodyOf(const btCollisionObject& object) {
    return (object.getUserIndex2() & kOwnedByBody)
               ? static_cast<RigidBody*>(object.getUserPointer())
               : nullptr;
}

Collider* BroadphaseFilter::ColliderOf(const btCollisionObject& object) {
    return (object.getUserIndex2() & kOwnedByBody)
               ? nullptr
               : static_cast<Collider*>(object.getUserPointer());
}

bool BroadphaseFilter::HasShape(const btCollisionObject& object) {
    return (object.getUserIndex2() & kNoShape) == 0;
}

}  // namespace engine
