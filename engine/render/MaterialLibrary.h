#pragma once
// Every material of one world: the named ones of assets/materials.json and the inline ones
// written on MeshRenderers, each interned once under a small id that draws are batched by.
// Kept in the world's resources. The file is untrusted: each bad entry logs one line
// naming file, material and field, and that field keeps its default. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"

namespace engine {

class World;

using MaterialId = uint32_t;

class MaterialLibrary {
public:
    /// The grey default material, for renderers that name none or a wrong one.
    static constexpr MaterialId kDefault = 0;

    /// The library of this world; reads <assets>/materials.json on first use.
    static MaterialLibrary& Of(World& world);

    MaterialLibrary();
    /// Reads named materials from a file (a missing file is logged and leaves none).
    void LoadFile(const std::filesystem::path& file);
    /// Reads named materials from text; `label` names the source in error lines.
    void LoadText(std::string_view text, const std::string& label);

    /// The id of a named material; nullopt when there is none of that name.
    std::optional<MaterialId> Find(std::string_view name) const;
    /// The id of an inline material: equal materials share one id (and one batch).
    MaterialId Intern(const Material& material);
    const Material& Get(MaterialId id) const { return materials_.at(id); }
    size_t Count() const { return materials_.size(); }

private:
    void Load(const nlohmann::json& root, const std::string& label);

    std::vector<Material> materials_;
    std::unordered_map<std::string, MaterialId> byName_;
};

}  // namespace engine
