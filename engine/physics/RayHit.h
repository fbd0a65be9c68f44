#pragma once
// What a ray cast reports about one collider it met. The pointers stay valid until the end of
// the frame (destruction is deferred to then); keep a WeakRef to hold on to them longer.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct RayHit {
    Collider* collider = nullptr;  ///< the collider hit
    RigidBody* body = nullptr;     ///< the body that collider moves with; null when static
    GameObject* object = nullptr;  ///< the collider's object
    Vec3 point{0.0f};              ///< world point on the collider's surface, metres
    Vec3 normal{0.0f};             ///< unit surface normal there, facing the ray's origin side
    float distance = 0.0f;         ///< metres from the ray's origin
};

}  // namespace engine
