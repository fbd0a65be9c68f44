#include "engine/render/MaterialLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"
#include "engine/render/TextureRecipes.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxMaterials = 4096;

/// The colour under key, [r, g, b] or [r, g, b, a] with every value in min..max; fallback
/// when absent, or (logged) malformed.
Color ReadColor(ContentReader& reader, std::string_view key, Color fallback, float max) {
    const Json* value = reader.Array(key, 4);
    if (!value) {
        return fallback;
    }
    // Starts as all ones, so a colour given as three values keeps an alpha of 1.
    Color c(1.0f);
    bool ok = value->size() >= 3;
    for (size_t i = 0; ok && i < value->size(); ++i) {
        const Json& v = (*value)[i];
        // The type is tested first because get<double>() throws on a value that is not a number.
        // The first bad value ends the loop.
        ok = v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= max;
        c[static_cast<int>(i)] = ok ? v.get<float>() : 0.0f;
    }
    if (!ok) {
        reader.Error(key, fmt::format("expected [r, g, b] or [r, g, b, a], each 0..{}", max));
        return fallback;
    }
    return c;
}

}  // namespace

MaterialLibrary& MaterialLibrary::Of(World& world) {
    std::shared_ptr<MaterialLibrary> library = world.Resources().Find<MaterialLibrary>("materials");
    if (!library) {
        library = std::make_shared<MaterialLibrary>();
        library->LoadFile(world.Resources().AssetsDir() / "materials.json");
        // Added even when loading failed, so a missing or broken file is reported once and not on
        // each call.
        world.Resources().Add("materials", library);
    }
    return *library;
}

MaterialLibrary::MaterialLibrary() {
    // Must stay the first entry: its index, 0, is kDefault.
    materials_.emplace_back();
}

void MaterialLibrary::LoadFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        Log::WarningF("{}: not found; only inline materials are available", file.string());
        return;
    }
    const Result<Json> root =
        UntrustedJson::LoadFile<Json>(file, file.filename().string(), kMaxFileBytes);
    if (!root) {
        Log::ErrorF("{}; no named materials", root.Error());
        return;
    }
    Load(*root, file.filename().string());
}

void MaterialLibrary::LoadText(std::string_view text, const std::string& label) {
    const Result<Json> root = UntrustedJson::Parse<Json>(text, label);
    if (!root) {
        Log::ErrorF("{}; no named materials", root.Error());
        return;
    }
    Load(*root, label);
}

void MaterialLibrary::Load(const Json& root, const std::string& label) {
    ContentReader file(root, label);
    const Json* list = file.FileTable("materials");
    if (!list) {
        return;
    }
    for (const auto& [name, entry] : list->items()) {
        if (materials_.size() >= kMaxMaterials) {
            Log::ErrorF("{}: more than {} materials; the rest are left out", label, kMaxMaterials);
            return;
        }
        ContentReader reader(
            entry, fmt::format("{}: material \"{}\"", label, UntrustedJson::ExcerptText(name)));
        if (!reader.ExpectObject("a material")) {
            continue;
        }
        reader.RejectUnknownKeys({"color", "emissive", "shininess", "texture", "textureScale"});
        Material m;
        m.color = ReadColor(reader, "color", m.color, 1.0f);
        m.emissive = ReadColor(reader, "emissive", m.emissive, 100.0f);
        m.shininess = reader.Float("shininess", m.shininess, 0.0f, 1.0f);
        m.textureScale = reader.Float("textureScale", m.textureScale, 0.001f, 1000.0f);
        const std::string texture = reader.String("texture", "");
        if (!texture.empty() && !TextureRecipes::Exists(texture)) {
            reader.Error("texture", fmt::format("no generated texture \"{}\"", texture));
        } else {
            m.texture = texture;
        }
        if (auto it = byName_.find(name); it != byName_.end()) {
            materials_[it->second] = m;
        } else {
            byName_.emplace(name, static_cast<MaterialId>(materials_.size()));
            materials_.push_back(m);
        }
    }
}

std::optional<MaterialId> MaterialLibrary::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Compares every field exactly, from the lowest id up: an inline material equal to the default
// gets 0, one equal to a named material gets that one's id.
MaterialId MaterialLibrary::Intern(const Material& material) {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] == material) {
            return static_cast<MaterialId>(i);
        }
    }
    // Growing the table can move it in memory, so keep ids and not references from Get across this
    // call.
    materials_.push_back(material);
    return static_cast<MaterialId>(materials_.size() - 1);
}

}  // namespace engine
