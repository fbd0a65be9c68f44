#include "engine/anim/AnimatorControllerLoader.h"

#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace engine {

using Json = nlohmann::json;
using Controller = AnimatorController;

namespace {

// Accepts exactly three numbers. Components are written as they pass, so after a false return *out
// may be half filled and must not be used: [1, 2, "x"] leaves 1 and 2 in it.
bool ReadVec3(const Json& j, Vec3* out) {
    if (!j.is_array() || j.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
            return false;
        }
        (*out)[i] = j[i].get<float>();
    }
    return true;
}

// Keys are [[time, [x, y, z]], ...] with non-decreasing times; rotations in Euler degrees.
bool ReadKeys(ContentReader& r, std::string_view key, AnimationClip::Property property,
              AnimationClip::Track& track) {
    const Json* keys = r.Array(key, AnimatorControllerLoader::kMaxKeys);
    if (!keys) {
        return false;
    }
    if (keys->empty()) {
        r.Error(key, "needs at least one key");
        return false;
    }
    track.property = property;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        Vec3 v{0.0f};
        // The order of the && chain matters: k[0] and k[1] are touched only once k is known to be
        // an array of two.
        const bool shaped = k.is_array() && k.size() == 2 && k[0].is_number() && ReadVec3(k[1], &v);
        const double time = shaped ? k[0].get<double>() : -1.0;
        // The range test is negated so that a NaN, which fails both comparisons, would be refused
        // too. One bad key gives up the whole track; the keys already pushed vanish with the
        // caller's local Track.
        if (!shaped || !(time >= 0.0 && time <= AnimatorControllerLoader::kMaxClipSeconds) ||
            (!track.times.empty() && time < track.times.back())) {
            r.Error(fmt::format("{}[{}]", key, i),
                    "expected [time, [x, y, z]] with times from 0 that never go back; track "
                    "left out");
            return false;
        }
        track.times.push_back(static_cast<float>(time));
        track.values.push_back(v);
    }
    return true;
}

// Picks the stored type from the JSON type. Integers are tested before is_number, which is true
// for them as well, so 3 becomes an int and 3.0 a float. A text over 128 bytes falls through to
// ReadVec3, which refuses it for not being an array.
bool ReadArgument(const Json& j, Value* out) {
    if (j.is_number_integer()) {
        *out = j.get<int>();
    } else if (j.is_number()) {
        *out = j.get<float>();
    } else if (j.is_boolean()) {
        *out = j.get<bool>();
    } else if (j.is_string() && j.get_ref<const std::string&>().size() <= 128) {
        *out = j.get<std::string>();
    } else {
        Vec3 v{0.0f};
        if (!ReadVec3(j, &v)) {
            return false;
        }
        *out = v;
    }
    return true;
}

void ReadClip(ContentReader& r, const std::string& name, AnimationClip& clip) {
    r.RejectUnknownKeys({"length", "tracks", "events"});
    clip.name = name;
    // Read before the events because it is the upper bound for their times. The minimum of 0.01 is
    // there to keep it off zero, since ClipCursor divides by the length.
    clip.length = r.Float("length", 1.0f, 0.01f, AnimatorControllerLoader::kMaxClipSeconds);
    if (const Json* tracks = r.Array("tracks", AnimatorControllerLoader::kMaxTracks)) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            ContentReader t = r.Nested((*tracks)[i], fmt::format("tracks[{}].", i));
            if (!t.ExpectObject("a track")) {
                continue;
            }
            t.RejectUnknownKeys({"target", "position", "rotation", "scale"});
            const std::string target = t.String("target", "");
            static constexpr std::pair<const char*, AnimationClip::Property> kProperties[] = {
                {"position", AnimationClip::Property::Position},
                {"rotation", AnimationClip::Property::Rotation},
                {"scale", AnimationClip::Property::Scale},
            };
            // One track object may animate up to three properties, each becoming a Track of its
            // own, so 64 objects can yield 192 entries in clip.tracks. With a fresh Track per
            // property, bad rotation keys leave the position and scale of the same target in
            // place.
            for (const auto& [key, property] : kProperties) {
                AnimationClip::Track track;
                track.target = target;
                if (t.Has(key) && ReadKeys(t, key, property, track)) {
                    clip.tracks.push_back(std::move(track));
                }
            }
        }
    }
    if (const Json* events = r.Array("events", AnimatorControllerLoader::kMaxEvents)) {
        for (size_t i = 0; i < events->size(); ++i) {
            ContentReader e = r.Nested((*events)[i], fmt::format("events[{}].", i));
            if (!e.ExpectObject("an event")) {
                continue;
            }
            e.RejectUnknownKeys({"time", "operation", "argument", "target"});
            AnimationClip::Event event;
            event.time = e.Float("time", 0.0f, 0.0f, clip.length);
            event.target = e.String("target", "");
            event.operation = e.String("operation", "");
            if (event.operation.empty()) {
                e.Error("operation", "an event needs an operation name; event left out");
                continue;
            }
            if (e.Has("argument")) {
                // Has() must come first: operator[] on a const Json cannot insert a missing key,
                // and using it for one is undefined.
                const Json& a = (*events)[i]["argument"];
                if (!ReadArgument(a, &event.argument)) {
                    e.Error("argument",
                            "expected a number, true/false, a text or [x, y, z]; "
                            "event left out");
                    continue;
                }
            }
            clip.events.push_back(std::move(event));
        }
        // The file may list events in any order. The stable sort keeps equal times in file order:
        // A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
}

// A parameter left out here takes more with it: ReadCondition will not find its name, and the
// transition holding that condition is dropped.
void ReadParameters(ContentReader& top, Controller& c) {
    const Json* params = top.Array("parameters", AnimatorControllerLoader::kMaxParameters);
    if (!params) {
        return;
    }
    for (size_t i = 0; i < params->size(); ++i) {
        ContentReader p = top.Nested((*params)[i], fmt::format("parameters[{}].", i));
        if (!p.ExpectObject("a parameter")) {
            continue;
        }
        p.RejectUnknownKeys({"name", "type", "default"});
        Controller::Parameter param;
        param.name = p.String("name", "");
        const std::string type = p.String("type", "");
        // FindParameter sees those added so far, so of two parameters with the same name the first
        // stays.
        if (param.name.empty() || c.FindParameter(param.name) >= 0) {
            p.Error("name", "missing or used twice; parameter left out");
            continue;
        }
        if (type == "float") {
            param.type = Controller::ParameterType::Float;
            param.defaultValue = p.Float("default", 0.0f, -1e9f, 1e9f);
        } else if (type == "int") {
            param.type = Controller::ParameterType::Int;
            param.defaultValue = static_cast<float>(p.Int("default", 0, -1000000000, 1000000000));
        } else if (type == "bool") {
            param.type = Controller::ParameterType::Bool;
            param.defaultValue = p.Bool("default", false) ? 1.0f : 0.0f;
        } else if (type == "trigger") {
            param.type = Controller::ParameterType::Trigger;
        } else {
            p.Error("type", fmt::format("\"{}\" is not float, int, bool or trigger; parameter "
                                        "left out",
                                        type));
            continue;
        }
        c.parameters.push_back(std::move(param));
    }
}

// Reads one condition; false (logged) when it cannot be used.
bool ReadCondition(ContentReader& r, const Controller& c, Controller::Condition& out) {
    if (!r.ExpectObject("a condition")) {
        return false;
    }
    r.RejectUnknownKeys({"parameter", "equals", "notEquals", "greater", "less"});
    const std::string name = r.String("parameter", "");
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) {
        r.Error("parameter", fmt::format("no parameter \"{}\"", name));
        return false;
    }
    const Controller::ParameterType type = c.parameters[out.parameter].type;
    // Counts the test keys present. A second test would overwrite the first in out, so the count
    // is checked before out may be used. A range such as 2 < n < 5 therefore takes two conditions.
    int tests = 0;
    if (r.Has("equals")) {
        ++tests;
        // A bool comparison is folded into IsSet or IsClear and leaves out.value alone: "equals":
        // false gives IsClear.
        if (type == Controller::ParameterType::Bool) {
            out.test = r.Bool("equals", true) ? Controller::Test::IsSet : Controller::Test::IsClear;
        } else {
            out.test = Controller::Test::Equals;
            out.value = r.Float("equals", 0.0f, -1e9f, 1e9f);
        }
    }
    for (const auto& [key, test] : {std::pair{"notEquals", Controller::Test::NotEquals},
                                    std::pair{"greater", Controller::Test::Greater},
                                    std::pair{"less", Controller::Test::Less}}) {
        if (r.Has(key)) {
            ++tests;
            out.test = test;
            out.value = r.Float(key, 0.0f, -1e9f, 1e9f);
        }
    }
    // For an int, "greater": 3 alone makes tests 1 and fits; adding "less": 9 makes it 2 and
    // fails. The Has() calls cover what the count cannot tell: a bool with only "greater" also has
    // tests == 1.
    bool fits = false;
    switch (type) {
        case Controller::ParameterType::Trigger:
            fits = tests == 0;
            break;
        case Controller::ParameterType::Bool:
            fits = tests == 0 || (tests == 1 && r.Has("equals"));
            break;
        case Controller::ParameterType::Int:
            fits = tests == 1;
            break;
        case Controller::ParameterType::Float:  // exact comparisons of floats are not offered
            fits = tests == 1 && (r.Has("greater") || r.Has("less"));
            break;
    }
    if (!fits) {
        r.Error("parameter", fmt::format("\"{}\" needs one test that fits its type (bool: "
                                         "equals; int: equals, notEquals, greater, less; float: "
                                         "greater, less; trigger: none)",
                                         name));
        return false;
    }
    if (tests == 0) {
        out.test = Controller::Test::IsSet;
    }
    return true;
}

// Searches a layer that is still being built. AnimatorController::FindState cannot serve here,
// because the layer joins c.layers only after its transitions are read.
int StateIndex(const Controller::Layer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ReadTransitions(ContentReader& l, const Controller& c, Controller::Layer& layer) {
    const Json* transitions = l.Array("transitions", AnimatorControllerLoader::kMaxTransitions);
    if (!transitions) {
        return;
    }
    for (size_t i = 0; i < transitions->size(); ++i) {
        ContentReader t = l.Nested((*transitions)[i], fmt::format("transitions[{}].", i));
        if (!t.ExpectObject("a transition")) {
            continue;
        }
        t.RejectUnknownKeys({"from", "to", "conditions", "exitTime", "duration"});
        Controller::Transition tr;
        // A missing "from" means any state. In "to" the "*" has no special meaning and is looked
        // up as a state name.
        const std::string from = t.String("from", "*");
        const std::string to = t.String("to", "");
        tr.from = from == "*" ? Controller::kAnyState : StateIndex(layer, from);
        tr.to = StateIndex(layer, to);
        // kAnyState and a failed lookup are both -1, so the text has to tell them apart. Going by
        // the index alone would either drop the any-state transitions or turn a misspelt state
        // into one.
        if (tr.from == -1 && from != "*") {
            t.Error("from", fmt::format("no state \"{}\"; transition left out", from));
            continue;
        }
        if (tr.to < 0) {
            t.Error("to", fmt::format("no state \"{}\"; transition left out", to));
            continue;
        }
        // A negative value marks the field as absent, which keeps an explicit exit time of 0
        // distinct from none.
        tr.exitTime = t.Has("exitTime") ? t.Float("exitTime", 1.0f, 0.0f, 1000.0f) : -1.0f;
        tr.duration = t.Float("duration", 0.0f, 0.0f, 10.0f);
        bool usable = true;
        if (const Json* conditions =
                t.Array("conditions", AnimatorControllerLoader::kMaxConditions)) {
            for (size_t k = 0; k < conditions->size() && usable; ++k) {
                ContentReader cr = t.Nested((*conditions)[k], fmt::format("conditions[{}].", k));
                Controller::Condition condition;
                usable = ReadCondition(cr, c, condition);
                tr.conditions.push_back(condition);
            }
        } else if (t.Has("conditions")) {
            usable = false;  // present but wrong: Array() logged it
        }
        if (!usable) {
            continue;  // a transition without all its conditions would fire when it must not
        }
        // Exit time 1 makes the transition wait for one full pass of its state, which is 2 seconds
        // for a 2-second clip at speed 1.
        if (tr.conditions.empty() && tr.exitTime < 0.0f) {
            tr.exitTime = 1.0f;  // nothing else would ever hold it back
        }
        layer.transitions.push_back(std::move(tr));
    }
}

void ReadLayers(ContentReader& top, Controller& c) {
    const Json* layers = top.Array("layers", AnimatorControllerLoader::kMaxLayers);
    if (!layers) {
        return;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        ContentReader l = top.Nested((*layers)[i], fmt::format("layers[{}].", i));
        Controller::Layer layer;
        layer.name = fmt::format("Layer {}", i);
        if (!l.ExpectObject("a layer")) {
            c.layers.push_back(std::move(layer));  // kept empty: later layers keep their index
            continue;
        }
        l.RejectUnknownKeys({"name", "weight", "defaultState", "states", "transitions"});
        layer.name = l.String("name", layer.name);
        // A "weight" on layer 0 is not read. A later layer that gives none starts at 0, not at the
        // struct's default of 1.
        layer.weight = i == 0 ? 1.0f : l.Float("weight", 0.0f, 0.0f, 1.0f);
        if (const Json* states = l.Array("states", AnimatorControllerLoader::kMaxStates)) {
            for (size_t s = 0; s < states->size(); ++s) {
                ContentReader sr = l.Nested((*states)[s], fmt::format("states[{}].", s));
                if (!sr.ExpectObject("a state")) {
                    continue;
                }
                sr.RejectUnknownKeys({"name", "clip", "speed", "loop"});
                Controller::State state;
                state.name = sr.String("name", "");
                // State indexes are positions in layer.states, not in the file: given A, a
                // nameless state and B, B gets index 1. Of two states with the same name the first
                // stays.
                if (state.name.empty() || StateIndex(layer, state.name) >= 0) {
                    sr.Error("name", "missing or used twice on the layer; state left out");
                    continue;
                }
                const std::string clip = sr.String("clip", "");
                state.clip = clip.empty() ? -1 : c.FindClip(clip);
                // A state that names no clip is valid and logs nothing. One naming an unknown clip
                // is logged but kept, so transitions to and from it still resolve.
                if (!clip.empty() && state.clip < 0) {
                    sr.Error("clip", fmt::format("no clip \"{}\"; the state moves nothing", clip));
                }
                state.speed = sr.Float("speed", 1.0f, 0.0f, 100.0f);
                state.loop = sr.Bool("loop", false);
                layer.states.push_back(std::move(state));
            }
        }
        const std::string defaultState = l.String("defaultState", "");
        // Resolved only once the states are in. In a layer without states it also ends as 0, an
        // index with nothing behind it, so check that states is not empty before using it.
        layer.defaultState = defaultState.empty() ? 0 : StateIndex(layer, defaultState);
        if (layer.defaultState < 0) {
            l.Error("defaultState",
                    fmt::format("no state \"{}\"; the first state is used", defaultState));
            layer.defaultState = 0;
        }
        // The layer is still added, so later ones keep their index. Its transitions all drop out,
        // as no "to" can be found.
        if (layer.states.empty()) {
            l.Error("states", "the layer has no state and moves nothing");
        }
        ReadTransitions(l, c, layer);
        c.layers.push_back(std::move(layer));
    }
}

// A root that is an object yields a controller even if every item in it was bad. The controller
// holds its own copies, so root may go once this returns.
std::shared_ptr<const AnimatorController> FromJson(const Json& root, const std::string& fileLabel) {
    ContentReader top(root, fileLabel);
    if (!top.ExpectObject("the file")) {
        return nullptr;
    }
    top.RejectUnknownKeys({"parameters", "clips", "layers"});
    auto c = std::make_shared<Controller>();
    c->file = fileLabel;
    ReadParameters(top, *c);
    if (const Json* clips = top.Object("clips")) {
        // nlohmann::json keeps object keys sorted, so clip indexes follow the names and not the
        // file: "walk" written before "idle" still gives idle 0 and walk 1. Past the limit, the
        // last names in that order are lost.
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            if (c->clips.size() >= AnimatorControllerLoader::kMaxClips) {
                top.Error("clips", fmt::format("more than {} clips; the rest are left out",
                                               AnimatorControllerLoader::kMaxClips));
                break;
            }
            ContentReader clip(it.value(), fmt::format("{}: clip \"{}\"", fileLabel,
                                                       UntrustedJson::ExcerptText(it.key())));
            if (!clip.ExpectObject("the clip")) {
                continue;
            }
            // The slot is added after the object check, so a malformed entry takes no index. The
            // reference stays valid because ReadClip appends nothing to c->clips.
            ReadClip(clip, it.key(), c->clips.emplace_back());
        }
    }
    ReadLayers(top, *c);
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Load(
    const std::string& path, const std::string& fileLabel) {
    const Result<Json> root = UntrustedJson::LoadFile<Json>(path, fileLabel, kMaxFileBytes);
    if (!root) {
        Log::Error(root.Error());
        return nullptr;
    }
    return FromJson(*root, fileLabel);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Parse(
    std::string_view text, const std::string& fileLabel) {
    const Result<Json> root = UntrustedJson::Parse<Json>(text, fileLabel);
    if (!root) {
        Log::Error(root.Error());
        return nullptr;
    }
    return FromJson(*root, fileLabel);
}

}  // namespace engine
