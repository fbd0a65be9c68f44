#pragma once
// The meshes of one world, built from their recipes or the named lathe profiles of
// assets/meshes.json on first use and shared afterwards (forty bottles of one shape are one
// mesh). Kept in the world's resources, so headless runs and colliders reach the same meshes
// as the renderer. Main thread only.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Result.h"
#include "engine/render/LatheProfiles.h"
#include "engine/render/Mesh.h"

namespace engine {

class World;

class MeshLibrary {
public:
    /// The library of this world, made on first use with the profiles of <assets>/meshes.json.
    static MeshLibrary& Of(World& world);

    explicit MeshLibrary(LatheProfiles profiles = {}) : profiles_(std::move(profiles)) {}

    /// The mesh of a named profile or a recipe and its parameters (see MeshRecipes); null with
    /// one line of error when there is neither of that name or the parameters are wrong.
    Result<std::shared_ptr<const Mesh>> Get(std::string_view recipe, std::span<const float> params);
    size_t Count() const { return byCanonicalKey_.size(); }

private:
    LatheProfiles profiles_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byRequest_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byCanonicalKey_;
};

}  // namespace engine
