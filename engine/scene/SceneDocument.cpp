#include "engine/scene/SceneDocument.h"

#include <fmt/core.h>

#include "engine/core/UntrustedJson.h"
#include "engine/scene/SceneDocumentData.h"

namespace engine {
namespace {

constexpr size_t kMaxFileBytes = 16u << 20;

}  // namespace

SceneDocument::SceneDocument(std::string fileLabel, Kind kind, std::unique_ptr<Data> data)
    : fileLabel_(std::move(fileLabel)), kind_(kind), data_(std::move(data)) {}

SceneDocument::~SceneDocument() = default;

Result<std::unique_ptr<SceneDocument>> SceneDocument::Parse(std::string_view text,
                                                            std::string fileLabel, Kind kind) {
    Result<nlohmann::json> root = UntrustedJson::Parse<nlohmann::json>(text, fileLabel);
    if (!root) {
        return Error{root.Error()};
    }
    auto data = std::make_unique<Data>();
    data->root = std::move(root).Value();
    if (kind == Kind::Scene) {
        if (!data->root.is_object() || !data->root.contains("objects") ||
            !data->root["objects"].is_array()) {
            return Error{fmt::format("{}: a scene file must be an object with an \"objects\" array",
                                     fileLabel)};
        }
        for (const auto& entry : data->root["objects"]) {
            data->entries.push_back(&entry);
        }
    } else {
        if (!data->root.is_object()) {
            return Error{fmt::format("{}: a template file must be one object", fileLabel)};
        }
        data->entries.push_back(&data->root);
    }
    return std::unique_ptr<SceneDocument>(
        new SceneDocument(std::move(fileLabel), kind, std::move(data)));
}

Result<std::unique_ptr<SceneDocument>> SceneDocument::Load(const std::string& path, Kind kind) {
    const Result<std::string> text = UntrustedJson::ReadText(path, path, kMaxFileBytes);
    if (!text) {
        return Error{text.Error()};
    }
    return Parse(*text, path, kind);
}

}  // namespace engine
