#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/PhysicsMath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Reusable();
    t.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::shared_ptr<btConvexShape> SphereCollider::MakeShape(Vec3 scale) {
    radius_ = physics::PositiveExtent(kTypeName, Owner(), "radius", radius_);
    // A btSphereShape has one radius, so uneven scale cannot stretch it: radius 0.5 at scale (1,
    // 3, 2) gives 1.5.
    const float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_shared<btSphereShape>(std::max(radius_ * largest, physics::kMinExtent));
}

}  // namespace engine
