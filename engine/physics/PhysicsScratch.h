#pragma once
// The Bullet-typed buffers a PhysicsWorld reuses, so that steady-state steps and queries
// allocate nothing: the shape poses RigidBody::Build gathers and the tree walk stack of
// overlap tests. Kept out of PhysicsWorld.h so that its users need no Bullet header. Owned by
// the PhysicsWorld. Internal to engine/physics.

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>

namespace engine {

struct PhysicsScratch {
    PhysicsScratch() { overlapStack.reserve(btDbvt::SIMPLE_STACKSIZE); }

    std::vector<btTransform> parts;  ///< a body's solid shapes' poses in its frame
    btAlignedObjectArray<const btDbvtNode*> overlapStack;
};

}  // namespace engine
