#include "engine/scene/Resources.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

std::filesystem::path Resources::TemplatePath(std::string_view name) const {
    // Templates proper first, then the level objects that scenes copy in by name.
    const std::string file = std::string(name) + ".json";
    for (const char* folder : {"templates", "levels"}) {
        std::filesystem::path path = assetsDir_ / folder / file;
        std::error_code ec;
        // With the error code overload a file system error does not throw; it counts as not found
        // and the next folder is tried.
        if (std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    return {};
}

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

Resources::~Resources() = default;

bool Resources::HasTemplate(std::string_view name) const {
    if (auto it = templates_.find(name); it != templates_.end()) {
        // Null records an earlier failed load. A broken file thus counts as existing until
        // Template has tried it, and as absent afterwards.
        return it->second != nullptr;
    }
    return IsPlainFileName(name) && !TemplatePath(name).empty();
}

const SceneDocument* Resources::Template(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        return it->second.get();
    }
    std::unique_ptr<SceneDocument> document;
    const std::filesystem::path path =
        IsPlainFileName(name) ? TemplatePath(name) : std::filesystem::path();
    if (!IsPlainFileName(name)) {
        Log::ErrorF("template name \"{}\" is not a plain file name", name);
    } else if (path.empty()) {
        Log::ErrorF("no template \"{}\" in {}/templates or {}/levels", name, assetsDir_.string(),
                    assetsDir_.string());
    } else {
        Result<std::unique_ptr<SceneDocument>> loaded =
            SceneDocument::Load(path.string(), SceneDocument::Kind::Template);
        if (loaded) {
            document = std::move(loaded).Value();
        } else {
            Log::Error(loaded.Error());
        }
    }
    const SceneDocument* result = document.get();
    templates_.emplace(std::string(name), std::move(document));  // failures are cached too
    return result;
}

}  // namespace engine
