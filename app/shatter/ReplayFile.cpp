#include "app/shatter/ReplayFile.h"

#include <cmath>
#include <fstream>

#include <fmt/core.h>

#include "engine/core/UntrustedJson.h"

namespace shatter {
namespace {

using Json = nlohmann::ordered_json;

// Reads the fields other than the input actions; a problem names the field.
engine::Status ReadFields(const Json& root, ReplayFile* out) {
    const auto seed = root.find("seed");
    if (seed == root.end() || !seed->is_number_unsigned()) {
        return engine::Error{"\"seed\": expected an integer of at least 0"};
    }
    out->seed = seed->get<uint64_t>();
    const auto scene = root.find("scene");
    if (scene == root.end() || !scene->is_string() || scene->get<std::string>().size() > 256) {
        return engine::Error{"\"scene\": expected a scene name"};
    }
    out->scene = scene->get<std::string>();
    const auto screen = root.find("screen");
    if (screen == root.end() || !screen->is_array() || screen->size() != 2 ||
        !(*screen)[0].is_number() || !(*screen)[1].is_number() ||
        !((*screen)[0].get<double>() >= 1 && (*screen)[0].get<double>() <= 16384) ||
        !((*screen)[1].get<double>() >= 1 && (*screen)[1].get<double>() <= 16384)) {
        return engine::Error{"\"screen\": expected [width, height] in pixels, 1 to 16384"};
    }
    out->screenPixels = {(*screen)[0].get<float>(), (*screen)[1].get<float>()};
    const auto settings = root.find("startSettings");
    if (settings == root.end() || !settings->is_object()) {
        return engine::Error{"\"startSettings\": expected an object of stored keys"};
    }
    out->startSettings = *settings;
    // Recordings made before the consent question was kept have none: a headless start.
    if (const auto consent = root.find("consent"); consent != root.end()) {
        const auto waits = consent->is_object() ? consent->find("waits") : consent->end();
        if (waits == consent->end() || !waits->is_boolean()) {
            return engine::Error{"\"consent.waits\": expected true or false"};
        }
        out->consentWaits = waits->get<bool>();
        const auto answer = consent->find("answer");
        if (answer == consent->end() || answer->is_null()) {
            out->consentAnswer.reset();
        } else if (*answer == "agree" || *answer == "refuse") {
            out->consentAnswer = *answer == "agree";
        } else {
            return engine::Error{"\"consent.answer\": expected \"agree\", \"refuse\" or null"};
        }
    }
    const auto frames = root.find("frameSeconds");
    if (frames == root.end() || !frames->is_array()) {
        return engine::Error{"\"frameSeconds\": expected an array of frame lengths"};
    }
    out->frameSeconds.reserve(frames->size());
    for (size_t i = 0; i < frames->size(); ++i) {
        const Json& f = (*frames)[i];
        const double seconds = f.is_number() ? f.get<double>() : -1.0;
        if (!(seconds > 0.0 && seconds <= ReplayFile::kMaxFrameSeconds)) {
            return engine::Error{
                fmt::format("\"frameSeconds[{}]\": expected seconds above 0, at most {}", i,
                            ReplayFile::kMaxFrameSeconds)};
        }
        out->frameSeconds.push_back(seconds);
    }
    engine::Result<EndState> end = EndState::FromJson(root.contains("end") ? root["end"] : Json());
    if (!end) {
        return engine::Error{end.Error()};
    }
    out->end = std::move(end).Value();
    if (out->end.Frames() != static_cast<int64_t>(out->frameSeconds.size())) {
        return engine::Error{fmt::format("\"end.frames\": {} frames, but \"frameSeconds\" holds {}",
                                         out->end.Frames(), out->frameSeconds.size())};
    }
    return {};
}

}  // namespace

engine::Result<ReplayFile> ReplayFile::Load(const std::filesystem::path& path) {
    // A pipe (`--replay <(...)`) is read too.
    const engine::Result<std::string> text = engine::UntrustedJson::ReadText(
        path, path.string(), kMaxBytes, engine::WholeFile::Kinds::Any);
    if (!text) {
        return engine::Error{text.Error()};
    }
    const engine::Result<Json> root = engine::UntrustedJson::Parse<Json>(*text, path.string());
    if (!root) {
        return engine::Error{root.Error()};
    }
    if (!root->is_object()) {
        return engine::Error{fmt::format("{}: not a JSON object", path.string())};
    }
    ReplayFile file;
    if (const engine::Status read = ReadFields(*root, &file); !read) {
        return engine::Error{fmt::format("{}: {}", path.string(), read.Error())};
    }
    // The actions are checked one by one by the script reader (a bad one is logged and left
    // out); the recording is then no longer the play it was, which the end check reports.
    engine::Result<engine::InputScript> input = engine::InputScript::Parse(*text, path.string());
    if (!input) {
        return engine::Error{input.Error()};
    }
    file.input = std::move(input).Value();
    return file;
}

engine::Status ReplayFile::Save(const std::filesystem::path& path) const {
    Json root = Json::parse(input.ToJson());
    root["seed"] = seed;
    root["scene"] = scene;
    root["screen"] = {screenPixels.x, screenPixels.y};
    root["startSettings"] = startSettings;
    root["consent"] = {
        {"waits", consentWaits},
        {"answer", consentAnswer ? Json(*consentAnswer ? "agree" : "refuse") : Json(nullptr)}};
    root["frameSeconds"] = frameSeconds;
    root["end"] = end.ToJson();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << root.dump(1, ' ', false, Json::error_handler_t::replace) << '\n';
    file.close();
    if (!file) {
        return engine::Error{fmt::format("{}: cannot be written", path.string())};
    }
    return {};
}

}  // namespace shatter
