#include "app/shatter-bot/LevelCatalog.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/UntrustedJson.h"

namespace bot {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxSceneBytes = 16u << 20;  // as the game's own scene loader

/// The object at a path ("Levels/Level1") among a list of scene objects; null when none.
const Json* FindObject(const Json& objects, std::string_view path) {
    // Without a slash, find gives npos and substr(0, npos) is the whole path, which marks the last
    // step. "Levels/Level1" first matches "Levels", then recurses into its children with "Level1".
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    if (!objects.is_array()) {
        return nullptr;
    }
    for (const Json& o : objects) {
        const auto name = o.find("name");
        if (o.is_object() && name != o.end() && name->is_string() && *name == head) {
            if (slash == std::string_view::npos) {
                return &o;
            }
            // The first sibling with a matching name decides the result: if the rest of the path
            // is not under it, a later sibling of the same name is not tried.
            const auto children = o.find("children");
            return children == o.end() ? nullptr : FindObject(*children, path.substr(slash + 1));
        }
    }
    return nullptr;
}

/// The first component of that type anywhere among the objects; null when none.
const Json* FindComponent(const Json& objects, std::string_view type) {
    if (!objects.is_array()) {
        return nullptr;
    }
    for (const Json& o : objects) {
        if (!o.is_object()) {
            continue;
        }
        if (const auto components = o.find("components");
            components != o.end() && components->is_array()) {
            for (const Json& c : *components) {
                // A non-object component takes its own end(), so the test below compares iterators
                // of the same value.
                const auto typeName = c.is_object() ? c.find("type") : c.end();
                if (typeName != c.end() && typeName->is_string() && *typeName == type) {
                    return &c;
                }
            }
        }
        // An object's own components come before its children's, and its whole subtree before the
        // next sibling.
        if (const auto children = o.find("children"); children != o.end()) {
            if (const Json* found = FindComponent(*children, type)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

engine::Result<LevelCatalog> LevelCatalog::Load(const std::filesystem::path& assetsDir,
                                                const std::string& scene) {
    const std::filesystem::path path = assetsDir / "scenes" / (scene + ".json");
    const engine::Result<Json> loaded =
        engine::UntrustedJson::LoadFile<Json>(path, path.string(), kMaxSceneBytes);
    if (!loaded) {
        return engine::Error{loaded.Error()};
    }
    const Json& root = *loaded;
    const auto found = root.is_object() ? root.find("objects") : root.end();
    if (found == root.end() || !found->is_array()) {
        return engine::Error{
            fmt::format("{}: cannot be read as a scene with \"objects\"", path.string())};
    }
    const Json& objects = *found;
    const Json* controller = FindComponent(objects, "LevelController");
    if (!controller) {
        return engine::Error{fmt::format("{}: no object has a LevelController", path.string())};
    }
    LevelCatalog catalog;
    for (const auto& [field, kind] : {std::pair{"levels", LevelEntry::Kind::Level},
                                      std::pair{"BonusLevels", LevelEntry::Kind::Bonus}}) {
        const auto listIt = controller->find(field);
        if (listIt == controller->end()) {
            continue;
        }
        const Json& list = *listIt;
        if (!list.is_array()) {
            return engine::Error{fmt::format(
                "{}: LevelController: field \"{}\" is not a list of paths", path.string(), field)};
        }
        for (size_t i = 0; i < list.size(); ++i) {
            LevelEntry entry;
            entry.kind = kind;
            entry.index = static_cast<int>(i);
            entry.objectPath = list[i].is_string() ? list[i].get<std::string>() : "";
            entry.reachable = kind == LevelEntry::Kind::Bonus || i + 1 < list.size();
            entry.file = path.string();
            const Json* object = FindObject(objects, entry.objectPath);
            if (object && object->contains("template") && (*object)["template"].is_string() &&
                engine::IsPlainFileName((*object)["template"].get_ref<const std::string&>())) {
                const std::string name = (*object)["template"];
                for (const char* folder : {"levels", "templates"}) {
                    const auto file = assetsDir / folder / (name + ".json");
                    if (std::filesystem::exists(file)) {
                        entry.file = file.string();
                        break;
                    }
                }
            }
            catalog.entries_.push_back(std::move(entry));
        }
    }
    return catalog;
}

}  // namespace bot
