#include "engine/scene/SceneDocument.h"

#include <fstream>
#include <sstream>

#include <fmt/core.h>

#include "engine/scene/SceneDocumentData.h"

namespace engine {
namespace {

constexpr size_t kMaxFileBytes = 16u << 20;

// Line and column of a byte offset, for syntax error messages.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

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
    try {
        data->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        // nlohmann's message starts "[json.exception.parse_error.101] parse error at ...: "
        std::string what = e.what();
        if (const size_t colon = what.rfind(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        *error = fmt::format("{}: syntax error at line {}, column {}: {}", fileLabel, line, column,
                             what);
        return nullptr;
    } catch (const nlohmann::json::out_of_range&) {
        // The parser's one range error: a number beyond what a double holds, such as 1e999.
        *error = fmt::format("{}: a number is too large to read", fileLabel);
        return nullptr;
    }
    if (kind == Kind::Scene) {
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
        data->entries.push_back(&data->root);
    }
    return std::unique_ptr<SceneDocument>(
        new SceneDocument(std::move(fileLabel), kind, std::move(data)));
}

std::unique_ptr<SceneDocument> SceneDocument::Load(const std::string& path, Kind kind,
                                                   std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = fmt::format("{}: cannot be opened", path);
        return nullptr;
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            *error = fmt::format("{}: larger than {} MiB; refused", path, kMaxFileBytes >> 20);
            return nullptr;
        }
    }
    return Parse(text, path, kind, error);
}

}  // namespace engine
