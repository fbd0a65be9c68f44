#pragma once
// One-call setup of physics for a World: the component types for scene data, and the
// PhysicsWorld subsystem and service.

namespace engine {

class PhysicsWorld;
class TypeRegistry;
class World;

/// Registers Collider (the base), BoxCollider, SphereCollider, CapsuleCollider,
/// ConvexHullCollider and RigidBody.
void RegisterPhysicsComponents(TypeRegistry& registry);

/// Adds a PhysicsWorld to the world's subsystems and sets it as the PhysicsWorld service;
/// owned by the world. Once per world.
PhysicsWorld& AddPhysics(World& world);

}  // namespace engine
