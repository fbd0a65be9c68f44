#include "engine/scene/Resources.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneDocument.h"

namespace engine {
namespace {

// Template names become file names: keep them to one plain path component.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}

}  // namespace

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

Resources::~Resources() = default;

bool Resources::HasTemplate(std::string_view name) const {
    if (templates_.contains(name)) {
        return templates_.find(name)->second != nullptr;
    }
    std::error_code ec;
    return IsSafeName(name) && std::filesystem::is_regular_file(
                                   assetsDir_ / "templates" / (std::string(name) + ".json"), ec);
}

const SceneDocument* Resources::Template(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        return it->second.get();
    }
    std::unique_ptr<SceneDocument> document;
    if (!IsSafeName(name)) {
        Log::ErrorF("template name \"{}\" is not a plain file name", name);
    } else {
        const std::string path =
            (assetsDir_ / "templates" / (std::string(name) + ".json")).string();
        std::string error;
        document = SceneDocument::Load(path, SceneDocument::Kind::Template, &error);
        if (!document) {
            Log::Error(error);
        }
    }
    const SceneDocument* result = document.get();
    templates_.emplace(std::string(name), std::move(document));  // failures are cached too
    return result;
}

}  // namespace engine
