#pragma once
// Convex hull shapes by their points. Building a hull (shrunk by its margin) is the costly
// part of building a body, and a level's bottles share a few meshes, so equal point lists
// share one shape. Owned by the PhysicsWorld; a shape lives while the cache or a collider
// holds it.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class btConvexShape;

namespace engine {

class HullCache {
public:
    HullCache();
    ~HullCache();
    HullCache(const HullCache&) = delete;
    HullCache& operator=(const HullCache&) = delete;

    /// The hull of these points (x, y, z each, scale applied, at least one point).
    std::shared_ptr<btConvexShape> Get(const std::vector<float>& coords);
    /// Builds a hull without caching it.
    static std::shared_ptr<btConvexShape> Build(const std::vector<float>& coords);

private:
    struct CoordsHash {
        size_t operator()(const std::vector<float>& coords) const;
    };
    std::unordered_map<std::vector<float>, std::shared_ptr<btConvexShape>, CoordsHash> shapes_;
};

}  // namespace engine
