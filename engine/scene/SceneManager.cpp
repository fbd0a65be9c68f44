#include "engine/scene/SceneManager.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr size_t kMaxBuildListBytes = 1u << 20;

}  // namespace

// A request on its way from Request to the swap. The builder is given the document by reference,
// so the shared pointer here keeps it alive even if Parsed drops it from the cache, and the member
// order destroys the builder first.
struct SceneManager::PendingLoad {
    std::string name;
    bool background = false;
    // Null for LoadScene, set for LoadSceneAsync, so it is present exactly when background is
    // true.
    std::shared_ptr<SceneLoadProgress> progress;
    std::shared_ptr<const SceneDocument> document;
    std::unique_ptr<SceneBuilder> builder;
    bool parsed = false;
};

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList() {
    const std::string path = (world_.Resources().AssetsDir() / "scenes" / "build.json").string();
    const Result<nlohmann::json> list =
        UntrustedJson::LoadFile<nlohmann::json>(path, path, kMaxBuildListBytes);
    if (!list) {
        Log::Error(list.Error());
        return false;
    }
    const nlohmann::json& j = *list;
    const auto scenes = j.is_object() ? j.find("scenes") : j.end();
    if (!j.is_object() || scenes == j.end() || !scenes->is_array()) {
        Log::ErrorF("{}: expected {{\"scenes\": [\"Name\", ...]}}", path);
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        if (!entry.is_string()) {
            Log::ErrorF("{}: scenes[{}]: every entry must be a scene name", path, i);
            return false;
        }
        const std::string& name = entry.get_ref<const std::string&>();
        if (!IsPlainFileName(name)) {
            Log::ErrorF(
                "{}: scenes[{}]: \"{}\" is not a plain file name (no folders, \"..\" or "
                "absolute paths)",
                path, i, UntrustedJson::ExcerptText(name));
            return false;
        }
        names.push_back(name);
    }
    buildList_ = std::move(names);
    return true;
}

// The first match counts: with Splash, Game, Splash in the list, "Splash" gives 0.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Result<std::unique_ptr<SceneDocument>> SceneManager::LoadDocument(std::string_view name) const {
    if (!IsPlainFileName(name)) {
        return Error{fmt::format("scene name \"{}\" is not a plain file name",
                                 UntrustedJson::ExcerptText(name))};
    }
    return SceneDocument::Load(
        (world_.Resources().AssetsDir() / "scenes" / (std::string(name) + ".json")).string(),
        SceneDocument::Kind::Scene);
}

Result<std::shared_ptr<const SceneDocument>> SceneManager::Parsed(std::string_view name) {
    const std::filesystem::path path =
        world_.Resources().AssetsDir() / "scenes" / (std::string(name) + ".json");
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    const uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    auto cached = parsed_.find(name);
    if (!ec && cached != parsed_.end() && cached->second.time == time &&
        cached->second.size == size) {
        return cached->second.document;
    }
    Result<std::unique_ptr<SceneDocument>> loaded = LoadDocument(name);
    if (!loaded || ec) {
        if (cached != parsed_.end()) {
            parsed_.erase(cached);
        }
    }
    if (!loaded) {
        return Error{loaded.Error()};
    }
    std::shared_ptr<const SceneDocument> document = std::move(loaded).Value();
    if (!ec) {
        parsed_[std::string(name)] = {time, size, document};
    }
    return document;
}

std::string SceneManager::NameForIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::ErrorF("LoadScene: build index {} is not in the build list ({} scenes)", buildIndex,
                    buildList_.size());
        return {};
    }
    return buildList_[static_cast<size_t>(buildIndex)];
}

void SceneManager::LoadScene(std::string_view name) {
    Request(std::string(name), false, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = NameForIndex(buildIndex);
    if (!name.empty()) {
        Request(std::move(name), false, nullptr);
    }
}

std::shared_ptr<const SceneLoadProgress> SceneManager::LoadSceneAsync(std::string_view name) {
    auto progress = std::make_shared<SceneLoadProgress>();
    Request(std::string(name), true, progress);
    return progress;
}

std::shared_ptr<const SceneLoadProgress> SceneManager::LoadSceneAsync(int buildIndex) {
    auto progress = std::make_shared<SceneLoadProgress>();
    std::string name = NameForIndex(buildIndex);
    // An index outside the list hands back a progress that is already done and failed, so a caller
    // polling IsDone() does not wait forever.
    if (name.empty()) {
        progress->failed_ = true;
        progress->done_ = true;
        return progress;
    }
    Request(std::move(name), true, progress);
    return progress;
}

void SceneManager::Request(std::string name, bool background,
                           std::shared_ptr<SceneLoadProgress> progress) {
    if (pending_) {
        // The newest request wins; an earlier background load reports failure.
        if (pending_->progress) {
            pending_->progress->failed_ = true;
            pending_->progress->done_ = true;
        }
    }
    pending_ = std::make_unique<PendingLoad>();
    pending_->name = std::move(name);
    pending_->background = background;
    pending_->progress = std::move(progress);
}

void SceneManager::EndOfFrame() {
    if (!pending_) {
        return;
    }
    PendingLoad& load = *pending_;
    if (!load.parsed) {
        load.parsed = true;
        Result<std::shared_ptr<const SceneDocument>> document = Parsed(load.name);
        if (!document) {
            Log::ErrorF("LoadScene \"{}\": {}", load.name, document.Error());
            if (load.progress) {
                load.progress->failed_ = true;
                load.progress->done_ = true;
            }
            pending_.reset();
            return;
        }
        load.document = std::move(document).Value();
        load.builder = std::make_unique<SceneBuilder>(world_, *load.document);
        if (load.background) {
            load.progress->progress_ = 0.1f;
            return;  // parsing was this frame's slice
        }
    }
    const size_t slice = load.background ? kObjectsPerBackgroundSlice : SIZE_MAX;
    const bool built = load.builder->Step(slice);
    if (load.progress) {
        load.progress->progress_ = 0.1f + 0.8f * load.builder->Progress();
    }
    if (!built) {
        return;
    }
    std::unique_ptr<PendingLoad> finished = std::move(pending_);
    SwapIn(*finished->builder, finished->name);
    if (finished->progress) {
        finished->progress->progress_ = 1.0f;
        finished->progress->done_ = true;
    }
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const Result<std::shared_ptr<const SceneDocument>> document = Parsed(name);
    if (!document) {
        Log::Error(document.Error());
        return false;
    }
    SceneBuilder builder(world_, *document.Value());
    builder.Step(SIZE_MAX);
    SwapIn(builder, std::string(name));
    return true;
}

void SceneManager::SwapIn(SceneBuilder& builder, const std::string& name) {
    builder.Finish();
    world_.UnloadSceneObjects();
    // Set before the new roots are activated, so code that runs on activation already sees the new
    // scene's name.
    activeName_ = name;
    // Copied before TakeObjects hands over ownership, as both Adopt and ActivateRoots need the
    // list after the builder has given its objects away.
    const std::vector<GameObject*> roots = builder.Roots();
    world_.Adopt(builder.TakeObjects(), roots, nullptr);
    world_.ActivateRoots(roots);
}

}  // namespace engine
