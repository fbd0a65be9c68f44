#include "engine/render/MaterialLibrary.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/TextureRecipes.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;

/// Reads [r, g, b] or [r, g, b, a] with every value in min..max.
bool ReadColor(const Json& j, float min, float max, Color* out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
        return false;
    }
    Color c(1.0f);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            return false;
        }
        const double v = j[i].get<double>();
        if (!(v >= min && v <= max)) {
            return false;
        }
        c[static_cast<int>(i)] = static_cast<float>(v);
    }
    *out = c;
    return true;
}

bool ReadNumber(const Json& j, float min, float max, float* out) {
    if (!j.is_number()) {
        return false;
    }
    const double v = j.get<double>();
    if (!(v >= min && v <= max)) {
        return false;
    }
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

MaterialLibrary& MaterialLibrary::Of(World& world) {
    std::shared_ptr<MaterialLibrary> library = world.Resources().Find<MaterialLibrary>("materials");
    if (!library) {
        library = std::make_shared<MaterialLibrary>();
        library->LoadFile(world.Resources().AssetsDir() / "materials.json");
        world.Resources().Add("materials", library);
    }
    return *library;
}

MaterialLibrary::MaterialLibrary() {
    materials_.emplace_back();
}

void MaterialLibrary::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::WarningF("{}: cannot be read; only inline materials are available", file.string());
        return;
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        Log::ErrorF("{}: larger than {} bytes; not read", file.string(), kMaxFileBytes);
        return;
    }
    LoadText(text, file.filename().string());
}

void MaterialLibrary::LoadText(std::string_view text, const std::string& label) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Log::ErrorF("{}: not valid JSON; no named materials", label);
        return;
    }
    const auto list = root.is_object() ? root.find("materials") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_object()) {
        Log::ErrorF("{}: expected {{\"materials\": {{NAME: {{...}}}}}}; no named materials", label);
        return;
    }
    for (const auto& [name, entry] : list->items()) {
        if (!entry.is_object()) {
            Log::ErrorF("{}: material \"{}\": expected an object of fields; left out", label, name);
            continue;
        }
        Material m;
        for (const auto& [field, value] : entry.items()) {
            bool ok = true;
            const char* expected = "";
            if (field == "color") {
                ok = ReadColor(value, 0.0f, 1.0f, &m.color);
                expected = "[r, g, b] or [r, g, b, a], each 0..1";
            } else if (field == "emissive") {
                ok = ReadColor(value, 0.0f, 100.0f, &m.emissive);
                expected = "[r, g, b], each 0..100";
            } else if (field == "shininess") {
                ok = ReadNumber(value, 0.0f, 1.0f, &m.shininess);
                expected = "a number 0..1";
            } else if (field == "textureScale") {
                ok = ReadNumber(value, 0.001f, 1000.0f, &m.textureScale);
                expected = "a number 0.001..1000";
            } else if (field == "texture") {
                ok = value.is_string() && TextureRecipes::Exists(value.get<std::string>());
                expected = "the name of a generated texture";
                if (ok) {
                    m.texture = value.get<std::string>();
                }
            } else {
                Log::ErrorF("{}: material \"{}\": unknown field \"{}\"", label, name, field);
                continue;
            }
            if (!ok) {
                Log::ErrorF("{}: material \"{}\": field \"{}\": expected {}, got {}; default kept",
                            label, name, field, expected, value.dump().substr(0, 60));
            }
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

MaterialId MaterialLibrary::Intern(const Material& material) {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] == material) {
            return static_cast<MaterialId>(i);
        }
    }
    materials_.push_back(material);
    return static_cast<MaterialId>(materials_.size() - 1);
}

}  // namespace engine
