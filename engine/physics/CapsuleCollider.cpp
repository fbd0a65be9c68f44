#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/PhysicsMath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Reusable();
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

std::shared_ptr<btConvexShape> CapsuleCollider::MakeShape(Vec3 scale) {
    // Must come before the scale is indexed below, where the axis serves as a subscript.
    if (direction_ < 0 || direction_ > 2) {
        physics::ReportContent(kTypeName, Owner(), "direction", "{} is not 0, 1 or 2; using 1 (Y)",
                               direction_);
        direction_ = 1;
    }
    radius_ = physics::PositiveExtent(kTypeName, Owner(), "radius", radius_);
    height_ = physics::PositiveExtent(kTypeName, Owner(), "height", height_);
    const int along = direction_;
    // With radius 0.5, height 2, axis Y and scale (2, 3, 1), across is 2, the radius 1 and the
    // straight part 2 * 3 - 2 = 4. At scale (2, 1, 1) the straight part is 0, which leaves a
    // sphere.
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = std::max(radius_ * across, physics::kMinExtent);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height_ * scale[along] - 2.0f * radius, 0.0f);
    switch (along) {
        case 0:
            return std::make_shared<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_shared<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_shared<btCapsuleShape>(radius, straight);
    }
}

}  // namespace engine
