#include "engine/physics/HullCache.h"

#include <cstring>
#include <functional>
#include <string_view>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/PhysicsMath.h"

namespace engine {

namespace {

// Bullet rounds a hull by its collision margin; the hull is shrunk by as much first, so the
// surface stays where the points put it. At most a quarter of the hull's inner radius.
constexpr float kHullMargin = 0.01f;
constexpr float kMarginClamp = 0.25f;

}  // namespace

HullCache::HullCache() = default;
HullCache::~HullCache() = default;

size_t HullCache::CoordsHash::operator()(const std::vector<float>& coords) const {
    return std::hash<std::string_view>()(std::string_view(
        reinterpret_cast<const char*>(coords.data()), coords.size() * sizeof(float)));
}

std::shared_ptr<btConvexShape> HullCache::Get(const std::vector<float>& coords) {
    std::shared_ptr<btConvexShape>& shape = shapes_[coords];
    if (!shape) {
        shape = Build(coords);
    }
    return shape;
}

std::shared_ptr<btConvexShape> HullCache::Build(const std::vector<float>& coords) {
    const int count = static_cast<int>(coords.size() / 3);
    btConvexHullComputer hull;
    const btScalar shrunk = hull.compute(coords.data(), static_cast<int>(3 * sizeof(float)), count,
                                         kHullMargin, kMarginClamp);
    auto shape = std::make_shared<btConvexHullShape>();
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
