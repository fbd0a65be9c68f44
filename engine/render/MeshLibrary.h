#pragma once
// The meshes of one world, built from their recipes on first use and shared afterwards
// (forty bottles of one shape are one mesh). Kept in the world's resources, so headless
// runs and colliders reach the same meshes as the renderer. Main thread only.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class World;

class MeshLibrary {
public:
    /// The library of this world, made on first use.
    static MeshLibrary& Of(World& world);

    /// The mesh of a recipe and its parameters (see MeshRecipes); null with one line in *error
    /// when the recipe is unknown or the parameters are wrong.
    std::shared_ptr<const Mesh> Get(std::string_view recipe, std::span<const float> params,
                                    std::string* error);
    size_t Count() const { return byCanonicalKey_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byRequest_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byCanonicalKey_;
};

}  // namespace engine
