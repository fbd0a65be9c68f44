#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

namespace {

constexpr float kCreaseCos = 0.82f;  // cos 35°: sharper profile corners get hard edges

// A quarter turn clockwise in (radius, height): walking up, (0, 1), gives (1, 0), away from the
// axis.
Vec2 ProfileNormal(Vec2 direction) {
    return glm::normalize(Vec2(direction.y, -direction.x));
}

}  // namespace

uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal) {
    vertices_.push_back({position, normal});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddConvexFace(std::span<const Vec3> points, Vec3 normal) {
    SHATTER_ASSERT(points.size() >= 3, "a face has three points or more");
    // Callers may pass a normal of any length but zero, such as (1, 1, 1).
    normal = glm::normalize(normal);
    // A basis in the face's plane; the points sorted by angle about their centre are then
    // counter-clockwise seen from the normal's side.
    const Vec3 helper = std::abs(normal.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
    // A helper nearly parallel to the normal would make this cross product almost zero, hence the
    // other helper for normals close to ±Y.
    const Vec3 tangent = glm::normalize(glm::cross(helper, normal));
    const Vec3 bitangent = glm::cross(normal, tangent);
    Vec3 center(0.0f);
    for (const Vec3& p : points) {
        center += p;
    }
    center /= static_cast<float>(points.size());

    std::vector<std::pair<float, Vec3>> sorted;
    sorted.reserve(points.size());
    for (const Vec3& p : points) {
        const Vec3 d = p - center;
        sorted.emplace_back(std::atan2(glm::dot(d, bitangent), glm::dot(d, tangent)), p);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const auto& [angle, p] : sorted) {
        AddVertex(p, normal);
    }
    // A fan from the first point, which covers the face only if it is convex: five points give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t i = 1; i + 1 < sorted.size(); ++i) {
        AddTriangle(first, first + i, first + i + 1);
    }
}

void MeshBuilder::AddLathe(std::span<const Vec2> profile, int segments, float arcDegrees) {
    SHATTER_ASSERT(profile.size() >= 2 && segments >= 3, "a lathe needs a profile and segments");
    // Drop repeated points: they have no direction of their own.
    std::vector<Vec2> points;
    for (const Vec2& p : profile) {
        if (points.empty() || glm::distance(points.back(), p) > 1e-6f) {
            points.push_back(p);
        }
    }
    // The repeated end point is dropped; the indexes modulo n below close the loop instead.
    const bool closed = points.size() > 2 && glm::distance(points.front(), points.back()) < 1e-6f;
    if (closed) {
        points.pop_back();
    }
    const size_t n = points.size();

    // Rings along the profile: one per smooth point, two (one per side) at a crease.
    struct Ring {
        Vec2 point;
        Vec2 normal;
    };
    std::vector<Ring> rings;
    // A closed profile visits point 0 twice, so that the last strip has a ring to end on: with n =
    // 4, `at` runs 0, 1, 2, 3, 0.
    const size_t last = closed ? n : n - 1;
    for (size_t i = 0; i <= last; ++i) {
        const size_t at = i % n;
        const bool hasIn = closed || i > 0;
        const bool hasOut = closed || i + 1 < n;
        const Vec2 in = hasIn ? glm::normalize(points[at] - points[(at + n - 1) % n]) : Vec2(0);
        const Vec2 out = hasOut ? glm::normalize(points[(at + 1) % n] - points[at]) : Vec2(0);
        if (!hasIn) {
            rings.push_back({points[at], ProfileNormal(out)});
        } else if (!hasOut) {
            rings.push_back({points[at], ProfileNormal(in)});
        } else if (glm::dot(in, out) < kCreaseCos) {
            // Where a closed profile starts on a crease, the first visit adds only the outgoing
            // side and the last only the incoming one. Together they are the two sides of that
            // corner.
            if (i > 0) {
                rings.push_back({points[at], ProfileNormal(in)});
            }
            if (i < last) {
                rings.push_back({points[at], ProfileNormal(out)});
            }
        } else {
            // Both directions have length 1, so the sum points along their bisector; it cannot be
            // zero, as their dot product is at least 0.82 here.
            rings.push_back({points[at], ProfileNormal(in + out)});
        }
    }

    const float arc = glm::radians(arcDegrees);
    // One column more than segments: on a full turn the last lies on the first, on a slice it is
    // the open end.
    const uint32_t columns = static_cast<uint32_t>(segments) + 1;
    std::vector<uint32_t> ringStart;
    ringStart.reserve(rings.size());
    for (const Ring& ring : rings) {
        ringStart.push_back(static_cast<uint32_t>(vertices_.size()));
        for (uint32_t j = 0; j < columns; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(u * arc);
            const float s = std::sin(u * arc);
            AddVertex(Vec3(ring.point.x * c, ring.point.y, ring.point.x * s),
                      glm::normalize(Vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * s)));
        }
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        if (glm::distance(rings[k].point, rings[k + 1].point) < 1e-6f) {
            continue;  // the two sides of a crease
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = ringStart[k] + j;
            const uint32_t b = ringStart[k] + j + 1;
            const uint32_t c = ringStart[k + 1] + j + 1;
            const uint32_t d = ringStart[k + 1] + j;
            // a and b lie on this ring, d and c on the next. Up the profile and then towards
            // growing angle is counter-clockwise from outside: at +X, up × +Z = +X. Where a ring
            // has radius 0, one of the two triangles has no area.
            AddTriangle(a, d, c);
            AddTriangle(a, c, b);
        }
    }
}

// Callable only on an rvalue, because it moves the arrays out and leaves the builder spent.
Mesh MeshBuilder::Build(std::string key) && {
    return Mesh(std::move(key), std::move(vertices_), std::move(indices_));
}

}  // namespace engine
