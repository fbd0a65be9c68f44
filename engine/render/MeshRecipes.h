#pragma once
// The named recipes meshes are generated from (the repo holds no model files). Primitives
// are unit-sized and centred, to be sized by their object's scale:
//
//   box, plane (1 × 1 in XZ, facing +Y), sphere [segments], cylinder [segments] (radius 0.5,
//   height 1, axis Y), capsule [length, segments], tube [innerRadius, segments], rounded_box
//   [sizeX, sizeY, sizeZ, bevel] (metres), torus [majorRadius, minorRadius, arcDegrees,
//   segments], shard [seed] (a flat piece of glass about 1 across), lathe [r0, y0, r1, y1, ...]
//   (any profile, metres).
//
// Content's own round shapes are named lathe profiles read from data (LatheProfiles), turned
// by BuildProfile.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRecipes {
public:
    /// The most points a lathe profile has (at least 2), and the largest |radius| or |height|
    /// of a point, in metres: the lathe recipe's limits, which named profiles share.
    static constexpr size_t kMaxLathePoints = 256;
    static constexpr float kMaxLatheMetres = 100.0f;

    /// Builds a recipe. Missing parameters take their defaults; unknown names, too many
    /// parameters or values out of range fail with one line. The mesh's key holds the
    /// parameters with defaults filled in, equal for equal meshes.
    static Result<Mesh> Build(std::string_view name, std::span<const float> params);
    /// Turns a named profile ((radius, height) points, metres) about Y with [segments] (3..128,
    /// 32 unless given); more parameters or a count out of range fail with one line. Keyed like
    /// a recipe ("bottle_wine(32)").
    static Result<Mesh> BuildProfile(std::string_view name, std::span<const Vec2> profile,
                                     std::span<const float> params);
    /// The name and parameters as one key ("cylinder(16)").
    static std::string Key(std::string_view name, std::span<const float> params);
    /// Every recipe name.
    static std::span<const std::string_view> Names();
};

}  // namespace engine
