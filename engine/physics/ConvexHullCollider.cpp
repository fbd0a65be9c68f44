#include "engine/physics/ConvexHullCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/HullCache.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void ConvexHullCollider::Reflect(TypeBuilder<ConvexHullCollider>& t) {
    t.Inherit<Collider>();
    t.Reusable();
    t.Field("points", &ConvexHullCollider::points_);
}

void ConvexHullCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

std::shared_ptr<btConvexShape> ConvexHullCollider::MakeShape(Vec3 scale) {
    std::vector<float> coords;
    coords.reserve(points_.size() * 3);
    size_t dropped = 0;
    for (const Vec3 p : points_) {
        if (!physics::IsFinite(p)) {
            ++dropped;
            continue;
        }
        // The scale goes into the coordinates, which are also the cache key, so one mesh at scales
        // 1 and 2 gives two separate hulls.
        coords.insert(coords.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
    }
    if (dropped > 0) {
        physics::ReportContent(kTypeName, Owner(), "points", "{} of {} are not finite; left out",
                               dropped, points_.size());
    }
    const int count = static_cast<int>(coords.size() / 3);
    if (count == 0) {
        physics::ReportContent(kTypeName, Owner(), "points",
                               "no usable point; using a sphere of radius {}", physics::kMinExtent);
        // The hull code needs at least one point, so a tiny sphere takes its place and the caller
        // still gets a shape.
        return std::make_shared<btSphereShape>(physics::kMinExtent);
    }

    PhysicsWorld* physics = Physics();
    return physics ? physics->hulls_.Get(coords) : HullCache::Build(coords);
}

}  // namespace engine
