/*
 * Takes over finished vertex and index arrays, gives them an id and works out their bounds once,
 * in the constructor.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Assert.h"

namespace engine {

namespace {
// Atomic, so meshes built on different threads still get different ids.
std::atomic<uint32_t> nextMeshId{1};
}

Mesh::Mesh(std::string key, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : id_(nextMeshId++),
      key_(std::move(key)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
    SHATTER_ASSERT(indices_.size() % 3 == 0, "a mesh is made of whole triangles");
    // front() below needs a vertex; an empty mesh keeps zero bounds and radius.
    if (vertices_.empty()) {
        return;
    }
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    // The radius needs a second pass, as the centre is known only once the box is complete. A unit
    // cube gives sqrt(0.75), about 0.87.
    const Vec3 center = BoundsCenter();
    for (const MeshVertex& v : vertices_) {
        boundsRadius_ = std::max(boundsRadius_, glm::length(v.position - center));
    }
}

std::vector<Vec3> Mesh::Positions() const {
    std::vector<Vec3> positions;
    positions.reserve(vertices_.size());
    for (const MeshVertex& v : vertices_) {
        positions.push_back(v.position);
    }
    return positions;
}

}  // namespace engine
