#pragma once
// The named recipes meshes are generated from (the repo holds no model files). Primitives
// are unit-sized and centred, to be sized by their object's scale; bottles and jars are
// real size in metres with their base at the origin, so they stand where they are placed.
//
//   box, plane (1 × 1 in XZ, facing +Y), sphere [segments], cylinder [segments] (radius 0.5,
//   height 1, axis Y), tube [innerRadius, segments], rounded_box [sizeX, sizeY, sizeZ, bevel]
//   (metres), torus [majorRadius, minorRadius, arcDegrees, segments], coin [segments]
//   (radius 0.5, faces ±Y), shard [seed] (a flat piece of glass about 1 across), lathe
//   [r0, y0, r1, y1, ...] (any profile, metres), bottle_wine, bottle_beer, bottle_soda,
//   bottle_round, jar [segments].
//
// Gun parts are made of rounded boxes, tubes, cylinders and torus arcs.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshRecipes {
public:
    /// Builds a recipe. Missing parameters take their defaults; unknown names, too many
    /// parameters or values out of range give nullopt with one line in *error. The mesh's key
    /// holds the parameters with defaults filled in, equal for equal meshes.
    static std::optional<Mesh> Build(std::string_view name, std::span<const float> params,
                                     std::string* error);
    /// The name and parameters as one key ("cylinder(16)").
    static std::string Key(std::string_view name, std::span<const float> params);
    /// Every recipe name.
    static std::span<const std::string_view> Names();
};

}  // namespace engine
