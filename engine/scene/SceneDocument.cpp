/*
 * Turns file text into JSON whose top level has been checked, and collects a pointer to each
 * object entry. Load reads a file under a size cap and hands the text to Parse; both report
 * failure as null plus *error. The entry pointers lead into the JSON tree held beside them, so
 * that tree must stay unchanged for as long as the document lives.
 */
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

size_t SceneDocument::ObjectCount() const {
    return data_->entries.size();
}

std::unique_ptr<SceneDocument> SceneDocument::Parse(std::string_view text, std::string fileLabel,
                                                    Kind kind, std::string* error) {
    auto data = std::make_unique<Data>();
    if (!UntrustedJson::Parse(text, fileLabel, &data->root, error)) {
        return nullptr;
    }
    if (kind == Kind::Scene) {
        // The order of the tests matters: contains comes before operator[], which on a non-const
        // object would insert a null "objects" key.
        if (!data->root.is_object() || !data->root.contains("objects") ||
            !data->root["objects"].is_array()) {
            *error = fmt::format("{}: a scene file must be an object with an \"objects\" array",
                                 fileLabel);
            return nullptr;
        }
        for (const auto& entry : data->root["objects"]) {
            data->entries.push_back(&entry);
        }
    } else {
        if (!data->root.is_object()) {
            *error = fmt::format("{}: a template file must be one object", fileLabel);
            return nullptr;
        }
        // Points at the root inside the heap-allocated Data, so moving the unique_ptr below leaves
        // this address valid.
        data->entries.push_back(&data->root);
    }
    return std::unique_ptr<SceneDocument>(
        new SceneDocument(std::move(fileLabel), kind, std::move(data)));
}

std::unique_ptr<SceneDocument> SceneDocument::Load(const std::string& path, Kind kind,
                                                   std::string* error) {
    std::string text;
    if (!UntrustedJson::ReadText(path, path, kMaxFileBytes, &text, error)) {
        return nullptr;
    }
    return Parse(text, path, kind, error);
}

}  // namespace engine
