#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshRecipes.h"
#include "engine/scene/World.h"

namespace engine {

MeshLibrary& MeshLibrary::Of(World& world) {
    std::shared_ptr<MeshLibrary> library = world.Resources().Find<MeshLibrary>("meshes");
    if (!library) {
        library = std::make_shared<MeshLibrary>(
            LatheProfiles::Load(world.Resources().AssetsDir() / "meshes.json"));
        world.Resources().Add("meshes", library);
    }
    return *library;
}

Result<std::shared_ptr<const Mesh>> MeshLibrary::Get(std::string_view recipe,
                                                     std::span<const float> params) {
    std::string request = MeshRecipes::Key(recipe, params);
    if (auto it = byRequest_.find(request); it != byRequest_.end()) {
        return it->second;
    }
    const std::vector<Vec2>* profile = profiles_.Find(recipe);
    Result<Mesh> built = profile ? MeshRecipes::BuildProfile(recipe, *profile, params)
                                 : MeshRecipes::Build(recipe, params);
    if (!built) {
        return Error{built.Error()};
    }
    auto [it, added] = byCanonicalKey_.try_emplace(built->Key());
    if (added) {
        it->second = std::make_shared<const Mesh>(std::move(built).Value());
    }
    byRequest_.emplace(std::move(request), it->second);
    return it->second;
}

}  // namespace engine
