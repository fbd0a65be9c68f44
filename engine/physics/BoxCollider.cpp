#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/PhysicsMath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Reusable();
    t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

std::shared_ptr<btConvexShape> BoxCollider::MakeShape(Vec3 scale) {
    static constexpr const char* kAxes[] = {"size.x", "size.y", "size.z"};
    Vec3 half;
    for (int axis = 0; axis < 3; ++axis) {
        size_[axis] = physics::PositiveExtent(kTypeName, Owner(), kAxes[axis], size_[axis]);
        // Bullet takes half extents: an edge of 2 at scale 3 gives 0.5 * 2 * 3 = 3.
        half[axis] = std::max(0.5f * size_[axis] * scale[axis], 0.5f * physics::kMinExtent);
    }
    return std::make_shared<btBoxShape>(physics::ToBt(half));
}

}  // namespace engine
