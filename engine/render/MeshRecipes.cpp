#include "engine/render/MeshRecipes.h"

#include <array>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// Both limits are allowed values. The name appears only in error messages; parameters are matched
// by position.
struct ParamRange {
    const char* name;
    float defaultValue;
    float min;
    float max;
};

using Values = std::array<float, 8>;

// A recipe may list at most eight parameters, the size of Values, since Build stores them there
// without a bounds check.
struct Recipe {
    std::string_view name;
    std::vector<ParamRange> params;  // empty with variadic: any even count (lathe)
    bool variadic = false;
    // Gets the resolved values and also the caller's own list. For a variadic recipe the values
    // stay zero and only the raw list counts.
    void (*build)(MeshBuilder&, const Values&, std::span<const float> raw);
};

constexpr ParamRange kSegments{"segments", 24, 3, 128};
constexpr ParamRange kFineSegments{"segments", 32, 3, 128};  // round things seen up close

// ---- primitives

void BuildBox(MeshBuilder& b, const Values&, std::span<const float>) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 normal(0.0f);
            normal[axis] = side;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::array<Vec3, 4> points;
            for (int k = 0; k < 4; ++k) {
                Vec3 p = normal * 0.5f;
                // The corners run the same way round for both sides of the box; AddConvexFace
                // sorts them by the normal, so opposite faces both end up wound outwards.
                p[u] = (k == 0 || k == 3) ? -0.5f : 0.5f;
                p[v] = (k < 2) ? -0.5f : 0.5f;
                points[k] = p;
            }
            b.AddConvexFace(points, normal);
        }
    }
}

void BuildRoundedBox(MeshBuilder& b, const Values& v, std::span<const float>) {
    const Vec3 half(v[0] * 0.5f, v[1] * 0.5f, v[2] * 0.5f);
    // Kept below the smallest half size, so opposite chamfers cannot meet and the faces keep some
    // area: a box 0.1 thick with bevel 0.1 gets 0.05 * 0.95 = 0.0475. With bevel 0 the chamfers
    // and corners are still added, with no area.
    const float bevel = std::min(v[3], std::min(half.x, std::min(half.y, half.z)) * 0.95f);
    // The corner of octant `signs`, pulled in by the bevel on every axis but `axis`.
    auto point = [&](Vec3 signs, int axis) {
        // For a unit box with bevel 0.1, signs (1, 1, 1) and axis 0 this gives (0.5, 0.4, 0.4), a
        // corner of the +X face.
        Vec3 p = half * signs;
        for (int a = 0; a < 3; ++a) {
            if (a != axis) {
                p[a] -= signs[a] * bevel;
            }
        }
        return p;
    };
    std::vector<Vec3> face;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int w = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            // The face itself.
            face.clear();
            // These nested loops do not walk around the rim, which is fine because AddConvexFace
            // sorts the points.
            for (float su : {-1.0f, 1.0f}) {
                for (float sw : {-1.0f, 1.0f}) {
                    Vec3 s(0.0f);
                    s[axis] = side;
                    s[u] = su;
                    s[w] = sw;
                    face.push_back(point(s, axis));
                }
            }
            Vec3 normal(0.0f);
            normal[axis] = side;
            b.AddConvexFace(face, normal);
            // The chamfer along each edge this face shares with the next axis' faces.
            for (float su : {-1.0f, 1.0f}) {
                // Only the next axis, u, is handled. Each edge belongs to two faces, so doing w as
                // well would build it twice; this way 3 axes × 2 sides × 2 signs give the 12
                // edges.
                face.clear();
                for (float sw : {-1.0f, 1.0f}) {
                    Vec3 s(0.0f);
                    s[axis] = side;
                    s[u] = su;
                    s[w] = sw;
                    // For each end of the edge, one point on this face and one on its neighbour;
                    // the four make the chamfer.
                    face.push_back(point(s, axis));
                    face.push_back(point(s, u));
                }
                Vec3 edgeNormal(0.0f);
                edgeNormal[axis] = side;
                edgeNormal[u] = su;
                b.AddConvexFace(face, edgeNormal);
            }
        }
    }
    // One triangle at each corner.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 s(sx, sy, sz);
                // The three points are this corner as seen by each of the three faces that meet
                // there, so the triangle fills the gap between the chamfers.
                const std::array<Vec3, 3> corner = {point(s, 0), point(s, 1), point(s, 2)};
                b.AddConvexFace(corner, s);
            }
        }
    }
}

void BuildPlane(MeshBuilder& b, const Values&, std::span<const float>) {
    // A unit square at y = 0, seen from above only: going to +Z and then to +X is
    // counter-clockwise from there, as +Z × +X = +Y.
    const uint32_t first = b.AddVertex(Vec3(-0.5f, 0, -0.5f), Vec3(0, 1, 0));
    b.AddVertex(Vec3(-0.5f, 0, 0.5f), Vec3(0, 1, 0));
    b.AddVertex(Vec3(0.5f, 0, 0.5f), Vec3(0, 1, 0));
    b.AddVertex(Vec3(0.5f, 0, -0.5f), Vec3(0, 1, 0));
    b.AddTriangle(first, first + 1, first + 2);
    b.AddTriangle(first, first + 2, first + 3);
}

void BuildSphere(MeshBuilder& b, const Values& v, std::span<const float>) {
    const int segments = static_cast<int>(v[0]);
    std::vector<Vec2> profile;
    // Half as many steps from pole to pole as around, 12 for 24 segments, but at least 4, so that
    // a sphere of 3 segments still has some height steps.
    const int rings = std::max(4, segments / 2);
    for (int i = 0; i <= rings; ++i) {
        // Runs from -90° to 90°, bottom pole to top, which keeps the outside on the right as
        // AddLathe expects.
        const float a = glm::pi<float>() * (static_cast<float>(i) / rings - 0.5f);
        profile.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    // The cosine of ±90° is not exactly 0 in floats; this puts both poles exactly on the axis.
    profile.front().x = profile.back().x = 0.0f;
    b.AddLathe(profile, segments);
}

void BuildCylinder(MeshBuilder& b, const Values& v, std::span<const float>) {
    // From the middle of the base outwards, up the wall and back in over the top. The right angles
    // have cosine 0, so AddLathe gives caps and wall separate normals.
    const Vec2 profile[] = {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}};
    b.AddLathe(profile, static_cast<int>(v[0]));
}

/// Diameter 1 along x and z, v[0] long along y, with half-sphere ends.
void BuildCapsule(MeshBuilder& b, const Values& v, std::span<const float>) {
    const float reach = v[0] * 0.5f - 0.5f;  // from the middle to the centre of each end
    const int segments = static_cast<int>(v[1]);
    const int rings = std::max(2, segments / 4);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * (static_cast<float>(i) / rings - 1.0f);
        profile.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a) - reach);
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / rings;
        profile.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a) + reach);
    }
    profile.front().x = profile.back().x = 0.0f;
    b.AddLathe(profile, segments);
}

void BuildTube(MeshBuilder& b, const Values& v, std::span<const float>) {
    // The table stops this at 0.49, so the wall keeps some thickness below the outer radius of
    // 0.5.
    const float inner = v[0];
    const Vec2 profile[] = {
        {inner, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {inner, 0.5f}, {inner, -0.5f}};
    b.AddLathe(profile, static_cast<int>(v[1]));
}

void BuildTorus(MeshBuilder& b, const Values& v, std::span<const float>) {
    const float major = v[0];
    // Keeps the inner side of the ring off the axis: major 0.4 with minor 1 becomes 0.396, leaving
    // a hole of radius 0.004.
    const float minor = std::min(v[1], major * 0.99f);
    std::vector<Vec2> profile;
    constexpr int kAround = 12;
    for (int i = 0; i <= kAround; ++i) {
        // The modulo makes the last point equal the first exactly, so AddLathe takes the profile
        // as closed. Steps of 30° have cosine 0.87, above the crease limit, so the ring is shaded
        // smooth.
        const float a = glm::two_pi<float>() * static_cast<float>(i % kAround) / kAround;
        profile.emplace_back(major + minor * std::cos(a), minor * std::sin(a));
    }
    // The table lists the arc before the segments; AddLathe takes them the other way round.
    b.AddLathe(profile, static_cast<int>(v[3]), v[2]);
}

void BuildShard(MeshBuilder& b, const Values& v, std::span<const float>) {
    // The shape follows from the seed alone, whose fraction is dropped: 1.2 and 1.9 give the same
    // shard. The numbers below are drawn in a fixed order, so an added or moved draw changes the
    // shards of existing seeds.
    std::minstd_rand rng(static_cast<uint32_t>(v[0]) * 2654435761u + 1u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Three to five corners: a draw of 0.5 gives 3 + 1 = 4.
    const int corners = 3 + static_cast<int>(unit(rng) * 3.0f);
    std::vector<Vec2> outline;
    float angle = unit(rng) * glm::two_pi<float>();
    for (int i = 0; i < corners; ++i) {
        const float radius = 0.28f + 0.22f * unit(rng);
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        // Each step is 0.7 to 1.3 times an even share, so with four corners it is 63° to 117°.
        angle += glm::two_pi<float>() / corners * (0.7f + 0.6f * unit(rng));
    }
    // Half the thickness, 0.02 to 0.04.
    const float half = 0.02f + 0.02f * unit(rng);
    std::vector<Vec3> face;
    for (float side : {-1.0f, 1.0f}) {
        face.clear();
        for (const Vec2& p : outline) {
            face.emplace_back(p.x, side * half, p.y);
        }
        b.AddConvexFace(face, Vec3(0, side, 0));
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i];
        // The modulo joins the last corner back to the first.
        const Vec2 q = outline[(i + 1) % outline.size()];
        const std::array<Vec3, 4> side = {Vec3(p.x, -half, p.y), Vec3(q.x, -half, q.y),
                                          Vec3(q.x, half, q.y), Vec3(p.x, half, p.y)};
        const Vec2 mid = (p + q) * 0.5f;
        // The normal points from the Y axis through the middle of the edge; AddConvexFace brings
        // it to length 1.
        b.AddConvexFace(side, Vec3(mid.x, 0, mid.y));
    }
}

void BuildLathe(MeshBuilder& b, const Values&, std::span<const float> raw) {
    std::vector<Vec2> profile;
    // Build has already made sure of an even count: 0.1, 0, 0.1, 1 becomes (0.1, 0) and (0.1, 1).
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        profile.emplace_back(raw[i], raw[i + 1]);
    }
    // The segment count is fixed, since every number of the request is part of the profile.
    b.AddLathe(profile, 32);
}

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"box", {}, false, BuildBox},
        {"rounded_box",
         {{"sizeX", 1, 0.001f, 100},
          {"sizeY", 1, 0.001f, 100},
          {"sizeZ", 1, 0.001f, 100},
          {"bevel", 0.1f, 0, 50}},
         false,
         BuildRoundedBox},
        {"plane", {}, false, BuildPlane},
        {"sphere", {kSegments}, false, BuildSphere},
        {"cylinder", {kSegments}, false, BuildCylinder},
        {"capsule", {{"length", 2, 1, 100}, kSegments}, false, BuildCapsule},
        {"tube", {{"innerRadius", 0.35f, 0.01f, 0.49f}, kSegments}, false, BuildTube},
        {"torus",
         {{"majorRadius", 0.4f, 0.01f, 100},
          {"minorRadius", 0.1f, 0.001f, 50},
          {"arcDegrees", 360, 1, 360},
          kFineSegments},
         false,
         BuildTorus},
        {"shard", {{"seed", 0, 0, 1e6f}}, false, BuildShard},
        {"lathe", {}, true, BuildLathe},
    };
    return recipes;
}

}  // namespace

Result<Mesh> MeshRecipes::Build(std::string_view name, std::span<const float> params) {
    const Recipe* recipe = nullptr;
    for (const Recipe& r : Recipes()) {
        if (r.name == name) {
            recipe = &r;
        }
    }
    if (!recipe) {
        return Error{fmt::format("unknown mesh recipe \"{}\"", name)};
    }
    Values values{};
    if (recipe->variadic) {
        if (params.size() < 4 || params.size() % 2 != 0 || params.size() > 2 * kMaxLathePoints) {
            return Error{fmt::format("mesh \"{}\" takes (radius, height) pairs: 2 to {} of them",
                                     name, kMaxLathePoints)};
        }
        for (float p : params) {
            if (!std::isfinite(p) || std::abs(p) > kMaxLatheMetres) {
                return Error{fmt::format("mesh \"{}\": profile values lie within ±{} m", name,
                                         kMaxLatheMetres)};
            }
        }
    } else {
        if (params.size() > recipe->params.size()) {
            return Error{fmt::format("mesh \"{}\" takes at most {} parameters, got {}", name,
                                     recipe->params.size(), params.size())};
        }
        for (size_t i = 0; i < recipe->params.size(); ++i) {
            const ParamRange& range = recipe->params[i];
            const float value = i < params.size() ? params[i] : range.defaultValue;
            if (!(value >= range.min && value <= range.max)) {
                return Error{fmt::format("mesh \"{}\" parameter {} ({}) must lie in {}..{}, got {}",
                                         name, i, range.name, range.min, range.max, value)};
            }
            values[i] = value;
        }
    }
    MeshBuilder builder;
    recipe->build(builder, values, params);
    // Keyed on the resolved values, so "cylinder" and "cylinder(24)" are one mesh.
    const std::span<const float> resolved =
        recipe->variadic ? params : std::span<const float>(values.data(), recipe->params.size());
    return std::move(builder).Build(Key(name, resolved));
}

Result<Mesh> MeshRecipes::BuildProfile(std::string_view name, std::span<const Vec2> profile,
                                       std::span<const float> params) {
    const float segments = params.empty() ? kFineSegments.defaultValue : params[0];
    if (params.size() > 1 || !(segments >= kFineSegments.min && segments <= kFineSegments.max)) {
        return Error{fmt::format("mesh \"{}\" takes one parameter, segments in {}..{}", name,
                                 kFineSegments.min, kFineSegments.max)};
    }
    MeshBuilder builder;
    builder.AddLathe(profile, static_cast<int>(segments));
    return std::move(builder).Build(Key(name, std::span<const float>(&segments, 1)));
}

// Does not check or fill in anything, so it works on a request as given as well as on resolved
// values. fmt prints the shortest text that reads back as the same float, so different numbers get
// different keys: 0.35 and 24 give "tube(0.35,24)".
std::string MeshRecipes::Key(std::string_view name, std::span<const float> params) {
    std::string key(name);
    key += '(';
    for (size_t i = 0; i < params.size(); ++i) {
        if (i > 0) {
            key += ',';
        }
        key += fmt::format("{}", params[i]);
    }
    key += ')';
    return key;
}

std::span<const std::string_view> MeshRecipes::Names() {
    // Collected once; the returned span points into this static list and stays valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Recipe& r : Recipes()) {
            out.push_back(r.name);
        }
        return out;
    }();
    return names;
}

}  // namespace engine
