/*
 * Puts the physics component types into a registry and attaches a PhysicsWorld to a World as both
 * system and service.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Assert.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterPhysicsComponents(TypeRegistry& registry) {
    registry.Register<Collider>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<ConvexHullCollider>();
    registry.Register<RigidBody>();
}

PhysicsWorld& AddPhysics(World& world) {
    // The service pointer doubles as the mark that physics was added, so it is checked before
    // anything is created.
    SHATTER_ASSERT(world.Service<PhysicsWorld>() == nullptr, "AddPhysics once per world");
    PhysicsWorld& physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
    // Ownership went to the world with AddSystem; the service is only a pointer to the same
    // object.
    world.SetService<PhysicsWorld>(&physics);
    return physics;
}

}  // namespace engine
