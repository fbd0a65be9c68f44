#pragma once
// Collects vertices and triangles for a Mesh and knows the shapes the recipes are made of:
// flat convex faces and lathe (surface of revolution) profiles. Used by MeshRecipes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    uint32_t AddVertex(Vec3 position, Vec3 normal);
    /// Counter-clockwise seen from the side the normals face.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

    /// A flat convex polygon facing `normal` (the points in any order, all in one plane).
    void AddConvexFace(std::span<const Vec3> points, Vec3 normal);

    /// A surface of revolution about +Y: `profile` holds (radius, height) points, metres,
    /// walked so that the surface's outside is on the right (bottom to top for an outer wall,
    /// top to bottom for an inner one). Corners sharper than ~35° get hard edges; a profile
    /// whose last point equals its first is closed (a torus). arcDegrees < 360 leaves a slice.
    void AddLathe(std::span<const Vec2> profile, int segments, float arcDegrees = 360.0f);

    Mesh Build(std::string key) &&;

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
