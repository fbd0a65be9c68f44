#include "engine/render/LatheProfiles.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"
#include "engine/render/MeshRecipes.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// The point (radius, height) of a profile, or a reason it is none.
Result<Vec2> ReadPoint(const Json& value) {
    const bool pair =
        value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
    if (!pair) {
        return Error{
            fmt::format("expected [radius, height], got {}", UntrustedJson::Excerpt(value))};
    }
    Vec2 point{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const double v = value[static_cast<size_t>(axis)].get<double>();
        if (!(std::abs(v) <= LatheProfiles::kMaxMetres)) {
            return Error{fmt::format("values lie within ±{} m, got {}", LatheProfiles::kMaxMetres,
                                     UntrustedJson::Excerpt(value))};
        }
        point[axis] = static_cast<float>(v);
    }
    return point;
}

}  // namespace

LatheProfiles LatheProfiles::Load(const std::filesystem::path& file) {
    LatheProfiles profiles;
    const std::string label = file.filename().string();
    if (!std::filesystem::exists(file)) {
        Log::WarningF("{}: not found; only the built-in mesh recipes are available", file.string());
        return profiles;
    }
    const Result<Json> root = UntrustedJson::LoadFile<Json>(file, label, kMaxFileBytes);
    if (!root) {
        Log::ErrorF("{}; no lathe profiles", root.Error());
        return profiles;
    }
    profiles.Read(*root, label);
    return profiles;
}

LatheProfiles LatheProfiles::Parse(std::string_view text, const std::string& label) {
    LatheProfiles profiles;
    const Result<Json> root = UntrustedJson::Parse<Json>(text, label);
    if (!root) {
        Log::ErrorF("{}; no lathe profiles", root.Error());
        return profiles;
    }
    profiles.Read(*root, label);
    return profiles;
}

void LatheProfiles::Read(const Json& root, const std::string& label) {
    ContentReader file(root, label);
    const Json* list = file.FileTable("profiles");
    if (!list) {
        return;
    }
    const std::span<const std::string_view> recipes = MeshRecipes::Names();
    for (const auto& [name, entry] : list->items()) {
        if (profiles_.size() >= kMaxProfiles) {
            Log::ErrorF("{}: more than {} profiles; the rest are left out", label, kMaxProfiles);
            return;
        }
        const std::string where =
            fmt::format("{}: profile \"{}\"", label, UntrustedJson::ExcerptText(name));
        if (std::find(recipes.begin(), recipes.end(), name) != recipes.end()) {
            Log::ErrorF("{}: the name of a built-in mesh recipe; left out", where);
            continue;
        }
        if (!entry.is_array() || entry.size() < 2 || entry.size() > kMaxPoints) {
            Log::ErrorF("{}: expected a list of 2 to {} [radius, height] points; left out", where,
                        kMaxPoints);
            continue;
        }
        std::vector<Vec2> points;
        points.reserve(entry.size());
        for (const Json& value : entry) {
            const Result<Vec2> point = ReadPoint(value);
            if (!point) {
                Log::ErrorF("{}: point {}: {}; left out", where, points.size(), point.Error());
                break;
            }
            points.push_back(*point);
        }
        if (points.size() == entry.size()) {
            profiles_.insert_or_assign(name, std::move(points));
        }
    }
}

const std::vector<Vec2>* LatheProfiles::Find(std::string_view name) const {
    auto it = profiles_.find(name);
    return it == profiles_.end() ? nullptr : &it->second;
}

std::vector<std::string> LatheProfiles::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, points] : profiles_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
