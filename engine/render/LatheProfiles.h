#pragma once
// Named lathe profiles read from an untrusted content file (assets/meshes.json):
// {"profiles": {"NAME": [[radius, height], ...]}}, metres, turned about the Y axis from the
// first point to the last. A mesh renderer names a profile like a recipe ("bottle_wine"), with
// an optional [segments] parameter (see MeshRecipes::BuildProfile). Each bad profile logs one
// line naming the file, the profile and the point, and is left out. Kept by the MeshLibrary.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/render/MeshRecipes.h"

namespace engine {

class LatheProfiles {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxProfiles = 1024;
    /// Points per profile (at least 2), and |radius| and |height| at most: the lathe recipe's.
    static constexpr size_t kMaxPoints = MeshRecipes::kMaxLathePoints;
    static constexpr double kMaxMetres = MeshRecipes::kMaxLatheMetres;

    /// Reads the file; a missing (a warning) or unreadable file logs one line and gives no
    /// profiles.
    static LatheProfiles Load(const std::filesystem::path& file);
    /// Parses file text (tests, fuzzing); `label` names the source in error lines.
    static LatheProfiles Parse(std::string_view text, const std::string& label);

    /// The profile of that name, or null.
    const std::vector<Vec2>* Find(std::string_view name) const;
    /// Every profile's name, in order.
    std::vector<std::string> Names() const;

private:
    void Read(const nlohmann::json& root, const std::string& label);

    std::map<std::string, std::vector<Vec2>, std::less<>> profiles_;
};

}  // namespace engine
