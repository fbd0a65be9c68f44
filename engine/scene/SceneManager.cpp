#include "engine/scene/SceneManager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/World.h"

namespace engine {

struct SceneManager::PendingLoad {
    std::string name;
    bool background = false;
    std::shared_ptr<SceneLoadProgress> progress;
    std::unique_ptr<SceneDocument> document;
    std::unique_ptr<SceneBuilder> builder;
    bool parsed = false;
};

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList() {
    const std::string path = (world_.Resources().AssetsDir() / "scenes" / "build.json").string();
    std::ifstream in(path);
    if (!in) {
        Log::ErrorF("{}: cannot be opened", path);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::ErrorF("{}: expected {{\"scenes\": [\"Name\", ...]}}", path);
        return false;
    }
    buildList_.clear();
    for (const auto& entry : j["scenes"]) {
        if (!entry.is_string()) {
            Log::ErrorF("{}: scenes: every entry must be a scene name", path);
            return false;
        }
        buildList_.push_back(entry.get<std::string>());
    }
    return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SceneManager::ScenePath(std::string_view name) const {
    return (world_.Resources().AssetsDir() / "scenes" / (std::string(name) + ".json")).string();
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
        std::string error;
        load.document =
            SceneDocument::Load(ScenePath(load.name), SceneDocument::Kind::Scene, &error);
        if (!load.document) {
            Log::ErrorF("LoadScene \"{}\": {}", load.name, error);
            if (load.progress) {
                load.progress->failed_ = true;
                load.progress->done_ = true;
            }
            pending_.reset();
            return;
        }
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
    std::string error;
    auto document = SceneDocument::Load(ScenePath(name), SceneDocument::Kind::Scene, &error);
    if (!document) {
        Log::Error(error);
        return false;
    }
    SceneBuilder builder(world_, *document);
    builder.Step(SIZE_MAX);
    SwapIn(builder, std::string(name));
    return true;
}

void SceneManager::SwapIn(SceneBuilder& builder, const std::string& name) {
    builder.Finish();
    world_.UnloadSceneObjects();
    activeName_ = name;
    const std::vector<GameObject*> roots = builder.Roots();
    world_.Adopt(builder.TakeObjects(), roots, nullptr);
    world_.ActivateRoots(roots);
}

}  // namespace engine
