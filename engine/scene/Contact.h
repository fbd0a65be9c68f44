#pragma once
// What a collision or trigger hook receives about the other side of a contact.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

struct Contact {
    GameObject* other = nullptr;         ///< the other object; valid for the duration of the hook
    Collider* otherCollider = nullptr;   ///< the other side's collider
    Vec3 point{0.0f};                    ///< a world point of the contact (collisions only)
    Vec3 normal{0.0f};                   ///< contact normal pointing towards this object
    Vec3 relativeVelocity{0.0f};         ///< velocity of the other body relative to this one, m/s
};

}  // namespace engine
