#include "app/shatter/EndState.h"

#include <fmt/core.h>

#include "app/shatter/SettingsCommands.h"
#include "engine/core/UntrustedJson.h"
#include "engine/store/SettingsStore.h"
#include "game/state/Constants.h"

namespace shatter {
namespace {

using Json = nlohmann::ordered_json;

// A recording's end state comes from its file: each value shown is cut to this, in bytes.
constexpr size_t kShownBytes = 160;

std::string Shown(const Json& value) {
    return engine::UntrustedJson::Excerpt(value, kShownBytes);
}

// Each name in `a` or `b` whose values differ, as "section.name: a → b".
void Compare(const char* section, const Json& a, const Json& b, std::vector<std::string>* out) {
    // Members are looked up by name, so their order does not matter. For a = {x: 1, y: 2} and b =
    // {x: 1, y: 3, z: 4}, this loop reports y: 2 -> 3 and the next one z: missing -> 4.
    for (const auto& [name, value] : a.items()) {
        const std::string shownName = engine::UntrustedJson::ExcerptText(name, kShownBytes);
        const auto other = b.find(name);
        if (other == b.end()) {
            out->push_back(fmt::format("{}.{}: {} -> missing", section, shownName, Shown(value)));
        } else if (*other != value) {
            out->push_back(
                fmt::format("{}.{}: {} -> {}", section, shownName, Shown(value), Shown(*other)));
        }
    }
    // Only names absent from `a` are reported here; shared ones were compared above and would
    // otherwise appear twice.
    for (const auto& [name, value] : b.items()) {
        if (!a.contains(name)) {
            out->push_back(fmt::format("{}.{}: missing -> {}", section,
                                       engine::UntrustedJson::ExcerptText(name, kShownBytes),
                                       Shown(value)));
        }
    }
}

}  // namespace

EndState EndState::Capture(const engine::SettingsStore& store, int64_t frames) {
    using game::Constants;
    EndState state;
    state.frames_ = frames;
    state.keys_ = SettingsJson(store);
    // These counters are static and shared by the whole process, so the capture must happen before
    // another run changes them.
    state.counters_ = {{"totalTargets", Constants::totalTargets},
                       {"targetHitCounter", Constants::targetHitCounter},
                       {"totalBulletsInLevel", Constants::totalBulletsInLevel},
                       {"totalBulletUsedInLevel", Constants::totalBulletUsedInLevel},
                       {"currentLevelScore", Constants::currentLevelScore},
                       {"isGameComplete", Constants::isGameComplete},
                       {"isGameFail", Constants::isGameFail},
                       {"getBonus", Constants::getBonus}};
    return state;
}

engine::Result<EndState> EndState::FromJson(const Json& j) {
    if (!j.is_object()) {
        return engine::Error{"\"end\": expected an object"};
    }
    const auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_number_integer() || frames->get<int64_t>() < 0) {
        return engine::Error{"\"end.frames\": expected an integer of at least 0"};
    }
    for (const char* section : {"keys", "counters"}) {
        if (!j.contains(section) || !j[section].is_object()) {
            return engine::Error{fmt::format("\"end.{}\": expected an object", section)};
        }
    }
    EndState state;
    state.frames_ = frames->get<int64_t>();
    state.keys_ = j["keys"];
    state.counters_ = j["counters"];
    return state;
}

Json EndState::ToJson() const {
    return {{"frames", frames_}, {"keys", keys_}, {"counters", counters_}};
}

std::vector<std::string> EndState::DifferencesFrom(const EndState& other) const {
    std::vector<std::string> out;
    if (frames_ != other.frames_) {
        out.push_back(fmt::format("frames: {} -> {}", frames_, other.frames_));
    }
    Compare("keys", keys_, other.keys_, &out);
    Compare("counters", counters_, other.counters_, &out);
    return out;
}

}  // namespace shatter
