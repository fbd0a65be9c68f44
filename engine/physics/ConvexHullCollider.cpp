#include "engine/physics/ConvexHullCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/PhysicsMath.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// Bullet rounds a hull by its collision margin; the hull is shrunk by as much first, so the
// surface stays where the points put it. At most a quarter of the hull's inner radius.
constexpr float kHullMargin = 0.01f;
constexpr float kMarginClamp = 0.25f;

}  // namespace

void ConvexHullCollider::Reflect(TypeBuilder<ConvexHullCollider>& t) {
    t.Inherit<Collider>();
    t.Field("points", &ConvexHullCollider::points_);
}

void ConvexHullCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

std::unique_ptr<btConvexShape> ConvexHullCollider::MakeShape(Vec3 scale) {
    std::vector<float> coords;
    coords.reserve(points_.size() * 3);
    size_t dropped = 0;
    for (const Vec3 p : points_) {
        if (!physics::IsFinite(p)) {
            ++dropped;
            continue;
        }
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
        return std::make_unique<btSphereShape>(physics::kMinExtent);
    }

    btConvexHullComputer hull;
    const btScalar shrunk = hull.compute(coords.data(), static_cast<int>(3 * sizeof(float)), count,
                                         kHullMargin, kMarginClamp);
    auto shape = std::make_unique<btConvexHullShape>();
    if (shrunk >= 0.0f && hull.vertices.size() > 0) {
        for (int i = 0; i < hull.vertices.size(); ++i) {
            shape->addPoint(hull.vertices[i], false);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            shape->addPoint(btVector3(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]), false);
        }
    }
    shape->recalcLocalAabb();
    // A flat or tiny hull cannot shrink; a hair of margin keeps its contacts stable.
    shape->setMargin(shrunk > 0.0f ? shrunk : physics::kMinExtent);
    return shape;
}

}  // namespace engine
