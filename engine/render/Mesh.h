#pragma once
// A triangle mesh made in code from a named recipe (see MeshRecipes): vertices with normals,
// indices and bounds. (Textures are projected onto the box of the mesh, so it needs no
// texture coordinates.) Immutable once built; shared by the mesh
// library, the renderers that draw it and colliders built from its positions.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

class Mesh {
public:
    /// key names the recipe and its parameters ("cylinder(16)"); indices form triangles,
    /// counter-clockwise seen from outside.
    Mesh(std::string key, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    Mesh(Mesh&&) = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Unique in the process; renderers key their GPU copies on it.
    uint32_t Id() const { return id_; }
    const std::string& Key() const { return key_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }

    /// Vertex positions in the mesh's own space, metres (for a convex hull collider).
    std::vector<Vec3> Positions() const;

    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }
    /// Centre and radius of a sphere holding every vertex (culling).
    Vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float BoundsRadius() const { return boundsRadius_; }

private:
    uint32_t id_;
    std::string key_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
    float boundsRadius_ = 0.0f;
};

}  // namespace engine
