/*
 * Turns a recorded play into JSON text and back, and refuses one whose parts do not fit together.
 * Load reads the text once and uses it twice: parsed as JSON it goes through ReadFields, then
 * InputScript::Parse takes the actions from the same text. Save goes the other way, adding the
 * remaining fields to the script's own JSON, so a key renamed on one side must be renamed on the
 * other.
 */
#include "app/shatter/ReplayFile.h"

#include <cmath>
#include <fstream>

#include <fmt/core.h>

#include "engine/core/UntrustedJson.h"

namespace shatter {
namespace {

using Json = nlohmann::ordered_json;

// Reads the fields other than the input actions; on a problem *problem names the field.
bool ReadFields(const Json& root, ReplayFile* out, std::string* problem) {
    const auto seed = root.find("seed");
    // The JSON parser keeps an integer without a minus sign as unsigned, so -1 and 1.0 are refused
    // while the full 64-bit range gets through.
    if (seed == root.end() || !seed->is_number_unsigned()) {
        *problem = "\"seed\": expected an integer of at least 0";
        return false;
    }
    out->seed = seed->get<uint64_t>();
    const auto scene = root.find("scene");
    if (scene == root.end() || !scene->is_string() || scene->get<std::string>().size() > 256) {
        *problem = "\"scene\": expected a scene name";
        return false;
    }
    out->scene = scene->get<std::string>();
    const auto screen = root.find("screen");
    // The size test must come before the indexing, which is unchecked on a const array. Fractions
    // pass: 1920.5 is accepted, 0.5 and 16385 are not.
    if (screen == root.end() || !screen->is_array() || screen->size() != 2 ||
        !(*screen)[0].is_number() || !(*screen)[1].is_number() ||
        !((*screen)[0].get<double>() >= 1 && (*screen)[0].get<double>() <= 16384) ||
        !((*screen)[1].get<double>() >= 1 && (*screen)[1].get<double>() <= 16384)) {
        *problem = "\"screen\": expected [width, height] in pixels, 1 to 16384";
        return false;
    }
    out->screenPixels = {(*screen)[0].get<float>(), (*screen)[1].get<float>()};
    const auto settings = root.find("startSettings");
    if (settings == root.end() || !settings->is_object()) {
        *problem = "\"startSettings\": expected an object of stored keys";
        return false;
    }
    out->startSettings = *settings;
    // Recordings made before the consent question was kept have none: a headless start.
    if (const auto consent = root.find("consent"); consent != root.end()) {
        // A consent that is no object gets the end iterator, so the next test refuses it together
        // with an object lacking "waits".
        const auto waits = consent->is_object() ? consent->find("waits") : consent->end();
        if (waits == consent->end() || !waits->is_boolean()) {
            *problem = "\"consent.waits\": expected true or false";
            return false;
        }
        out->consentWaits = waits->get<bool>();
        const auto answer = consent->find("answer");
        if (answer == consent->end() || answer->is_null()) {
            out->consentAnswer.reset();
        } else if (*answer == "agree" || *answer == "refuse") {
            out->consentAnswer = *answer == "agree";
        } else {
            *problem = "\"consent.answer\": expected \"agree\", \"refuse\" or null";
            return false;
        }
    }
    const auto frames = root.find("frameSeconds");
    if (frames == root.end() || !frames->is_array()) {
        *problem = "\"frameSeconds\": expected an array of frame lengths";
        return false;
    }
    out->frameSeconds.reserve(frames->size());
    for (size_t i = 0; i < frames->size(); ++i) {
        const Json& f = (*frames)[i];
        // Anything but a number becomes -1, which fails the range test below and shares its
        // message; 0 fails too, 1.0 passes.
        const double seconds = f.is_number() ? f.get<double>() : -1.0;
        if (!(seconds > 0.0 && seconds <= ReplayFile::kMaxFrameSeconds)) {
            *problem = fmt::format("\"frameSeconds[{}]\": expected seconds above 0, at most {}", i,
                                   ReplayFile::kMaxFrameSeconds);
            return false;
        }
        out->frameSeconds.push_back(seconds);
    }
    std::string endProblem;
    // Indexing a const object needs the key to exist, so a missing "end" is passed on as null for
    // FromJson to judge.
    if (!EndState::FromJson(root.contains("end") ? root["end"] : Json(), &out->end, &endProblem)) {
        *problem = endProblem;
        return false;
    }
    // Each frame needs its own length: an end state of 600 frames with 599 lengths is refused.
    if (out->end.Frames() != static_cast<int64_t>(out->frameSeconds.size())) {
        *problem = fmt::format("\"end.frames\": {} frames, but \"frameSeconds\" holds {}",
                               out->end.Frames(), out->frameSeconds.size());
        return false;
    }
    return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& path, std::string* error) {
    std::string text;
    Json root;
    // A pipe (`--replay <(...)`) is read too.
    if (!engine::UntrustedJson::ReadText(path, path.string(), kMaxBytes, &text, error,
                                         engine::WholeFile::Kinds::Any) ||
        !engine::UntrustedJson::Parse(text, path.string(), &root, error)) {
        return std::nullopt;
    }
    // Without this test a top-level array would be reported as a bad "seed", since find on a
    // non-object finds nothing.
    if (!root.is_object()) {
        *error = fmt::format("{}: not a JSON object", path.string());
        return std::nullopt;
    }
    // Filled locally and returned only once everything has passed, so a caller never sees a
    // half-read recording.
    ReplayFile file;
    std::string problem;
    if (!ReadFields(root, &file, &problem)) {
        *error = fmt::format("{}: {}", path.string(), problem);
        return std::nullopt;
    }
    // The actions are checked one by one by the script reader (a bad one is logged and left
    // out); the recording is then no longer the play it was, which the end check reports.
    std::optional<engine::InputScript> input =
        engine::InputScript::Parse(text, path.string(), error);
    if (!input) {
        return std::nullopt;
    }
    file.input = std::move(*input);
    return file;
}

bool ReplayFile::Save(const std::filesystem::path& path, std::string* error) const {
    // The script's JSON must be an object, as the fields below are added by key next to the
    // actions.
    Json root = Json::parse(input.ToJson());
    root["seed"] = seed;
    root["scene"] = scene;
    root["screen"] = {screenPixels.x, screenPixels.y};
    root["startSettings"] = startSettings;
    // Each inner pair starts with a string, so this list becomes an object, while the two plain
    // numbers of "screen" become an array.
    root["consent"] = {
        {"waits", consentWaits},
        {"answer", consentAnswer ? Json(*consentAnswer ? "agree" : "refuse") : Json(nullptr)}};
    root["frameSeconds"] = frameSeconds;
    root["end"] = end.ToJson();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The default handler throws on invalid UTF-8, which stored strings may hold; here such bytes
    // become U+FFFD, so they do not read back unchanged.
    file << root.dump(1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closing writes out what is still buffered, so the stream is tested only afterwards: a full
    // disk may not show before. A failed open ends in the same test.
    file.close();
    if (!file) {
        *error = fmt::format("{}: cannot be written", path.string());
        return false;
    }
    return true;
}

}  // namespace shatter
