#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 64u << 20;  // a replay of hours of play is far smaller
// The error text in ReadAction spells this limit out as 9, so the two change together.
constexpr int kMaxPointerId = 9;
// Half a year of frames at 60 per second: far beyond any replay, and far enough from the end
// of int64_t that frame arithmetic (Length() is the last frame plus one) cannot overflow.
constexpr int64_t kMaxFrame = 1'000'000'000;

struct KindName {
    const char* key;
    InputScript::Kind kind;
};
// ReadAction looks up a kind by its key here and ToJson a key by its kind, so a new kind needs a
// row before it can be saved and read back.
constexpr KindName kKinds[] = {
    {"press", InputScript::Kind::Press},
    {"release", InputScript::Kind::Release},
    {"swipe", InputScript::Kind::Swipe},
    {"stick", InputScript::Kind::Stick},
    {"keyDown", InputScript::Kind::KeyDown},
    {"keyUp", InputScript::Kind::KeyUp},
    {"pointerDown", InputScript::Kind::PointerDown},
    {"pointerMove", InputScript::Kind::PointerMove},
    {"pointerUp", InputScript::Kind::PointerUp},
    {"focusLost", InputScript::Kind::FocusLost},
};

// The names must stay the ones ReadAction accepts for "button", or a saved script would lose its
// pointer actions when read.
const char* ButtonName(MouseButton button) {
    switch (button) {
        case MouseButton::Right:
            return "right";
        case MouseButton::Middle:
            return "middle";
        default:
            return "left";
    }
}

// Takes an array of exactly two numbers, each at most a million either way: [120, 0] passes, [2e6,
// 0] does not. *out is written only on success.
bool ReadVec2(const Json& j, Vec2* out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    const double x = j[0].get<double>();
    const double y = j[1].get<double>();
    // Checked as doubles, before the narrowing to float.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) {
        return false;
    }
    *out = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Reads one action; a problem fails with which key is wrong.
Status ReadAction(const Json& j, InputScript::Action* action) {
    if (!j.is_object()) {
        return Error{"expected an object"};
    }
    const auto frame = j.find("frame");
    if (frame == j.end() || !frame->is_number_integer() || frame->get<int64_t>() < 0 ||
        frame->get<int64_t>() > kMaxFrame) {
        return Error{fmt::format("\"frame\": expected an integer from 0 to {}", kMaxFrame)};
    }
    action->frame = frame->get<int64_t>();
    const KindName* found = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "frame" || key == "pointer" || key == "button") {
            continue;
        }
        const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const KindName& k) { return key == k.key; });
        if (kind == std::end(kKinds)) {
            return Error{fmt::format("unknown key \"{}\"", UntrustedJson::ExcerptText(key))};
        }
        if (found) {
            return Error{fmt::format("\"{}\" and \"{}\": one action each", found->key, key)};
        }
        found = &*kind;
    }
    if (!found) {
        return Error{
            "no action (press, release, swipe, stick, keyDown, keyUp, pointerDown, "
            "pointerMove, pointerUp)"};
    }
    action->kind = found->kind;
    const Json& v = j[found->key];
    const auto bad = [&](const char* expected) {
        return Error{fmt::format("\"{}\": expected {}", found->key, expected)};
    };
    switch (found->kind) {
        case InputScript::Kind::Press:
        case InputScript::Kind::Release:
            if (!v.is_string() || v.get<std::string>().empty() ||
                v.get<std::string>().size() > 64) {
                return bad("a button name");
            }
            action->button = v.get<std::string>();
            break;
        case InputScript::Kind::KeyDown:
        case InputScript::Kind::KeyUp: {
            const std::optional<Key> key =
                v.is_string() ? KeyFromName(v.get<std::string>()) : std::nullopt;
            if (!key) {
                return bad("a key name such as \"Space\" or \"Escape\"");
            }
            action->key = *key;
            break;
        }
        case InputScript::Kind::Swipe:
        case InputScript::Kind::Stick:
        case InputScript::Kind::PointerDown:
        case InputScript::Kind::PointerMove:
        case InputScript::Kind::PointerUp:
            if (!ReadVec2(v, &action->value)) {
                return bad("[x, y]");
            }
            break;
        case InputScript::Kind::FocusLost:
            if (v != true) {
                return bad("true");
            }
            break;
    }
    if (const auto pointer = j.find("pointer"); pointer != j.end()) {
        if (!pointer->is_number_integer() || pointer->get<int64_t>() < 0 ||
            pointer->get<int64_t>() > kMaxPointerId) {
            return Error{"\"pointer\": expected 0 (the mouse) to 9"};
        }
        action->pointer = static_cast<int>(pointer->get<int64_t>());
    }
    if (const auto button = j.find("button"); button != j.end()) {
        const std::string name = button->is_string() ? button->get<std::string>() : "";
        if (name == "left") {
            action->mouseButton = MouseButton::Left;
        } else if (name == "right") {
            action->mouseButton = MouseButton::Right;
        } else if (name == "middle") {
            action->mouseButton = MouseButton::Middle;
        } else {
            return Error{"\"button\": expected left, right or middle"};
        }
    }
    return {};
}

}  // namespace

Result<InputScript> InputScript::Parse(std::string_view text, const std::string& fileLabel) {
    const Result<Json> parsed = UntrustedJson::Parse<Json>(text, fileLabel);
    if (!parsed) {
        return Error{parsed.Error()};
    }
    const Json& root = *parsed;
    const auto actions = root.is_object() ? root.find("actions") : root.end();
    if (!root.is_object() || actions == root.end() || !actions->is_array()) {
        return Error{fmt::format("{}: expected an object with an \"actions\" array", fileLabel)};
    }
    InputScript script;
    script.actions_.reserve(actions->size());
    for (size_t i = 0; i < actions->size(); ++i) {
        Action action;
        if (const Status read = ReadAction((*actions)[i], &action); read) {
            script.actions_.push_back(std::move(action));
        } else {
            Log::ErrorF("{}: actions[{}]: {}; left out", fileLabel, i, read.Error());
        }
    }
    // One sort rather than an insertion per action: a long replay written out of order would
    // otherwise take quadratic time. Stable, so actions of one frame keep the file's order.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& a, const Action& b) { return a.frame < b.frame; });
    return script;
}

Result<InputScript> InputScript::Load(const std::string& path) {
    // A pipe (`--input <(...)`) is read too; the buffer follows the file's size, not the limit.
    const Result<std::string> text =
        UntrustedJson::ReadText(path, path, kMaxFileBytes, WholeFile::Kinds::Any);
    if (!text) {
        return Error{text.Error()};
    }
    return Parse(*text, path);
}

// Writes only the fields a kind uses, so the defaults of the others do not clutter the file.
std::string InputScript::ToJson() const {
    Json actions = Json::array();
    for (const Action& a : actions_) {
        Json j = {{"frame", a.frame}};
        const char* key = "";
        for (const KindName& k : kKinds) {
            key = k.kind == a.kind ? k.key : key;
        }
        switch (a.kind) {
            case Kind::Press:
            case Kind::Release:
                j[key] = a.button;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                j[key] = KeyName(a.key);
                break;
            case Kind::FocusLost:
                j[key] = true;
                break;
            // The cases fall through from most fields to fewest: down and up write button, pointer
            // and position; a move writes pointer and position; swipe and stick write just the
            // vector.
            case Kind::PointerDown:
            case Kind::PointerUp:
                j["button"] = ButtonName(a.mouseButton);
                [[fallthrough]];
            case Kind::PointerMove:
                j["pointer"] = a.pointer;
                [[fallthrough]];
            case Kind::Swipe:
            case Kind::Stick:
                // Two numbers in braces become a JSON array; the library builds an object only
                // from pairs that start with a string.
                j[key] = {a.value.x, a.value.y};
                break;
        }
        actions.push_back(std::move(j));
    }
    return Json{{"actions", std::move(actions)}}.dump(1);
}

InputScript& InputScript::Add(Action action) {
    // Finds the first action of a later frame. With frames 10, 12, 12, 20, a new 12 goes in before
    // the 20, behind both others. Actions added in frame order land at the end and move nothing.
    const auto at =
        std::upper_bound(actions_.begin(), actions_.end(), action.frame,
                         [](int64_t frame, const Action& a) { return frame < a.frame; });
    actions_.insert(at, std::move(action));
    return *this;
}

// Other fields keep their defaults; each builder below sets those its kind needs.
InputScript::Action InputScript::At(int64_t frame, Kind kind) {
    Action a;
    a.frame = frame;
    a.kind = kind;
    return a;
}

InputScript& InputScript::Press(int64_t frame, std::string_view button) {
    Action a = At(frame, Kind::Press);
    a.button = button;
    return Add(std::move(a));
}

InputScript& InputScript::Release(int64_t frame, std::string_view button) {
    Action a = At(frame, Kind::Release);
    a.button = button;
    return Add(std::move(a));
}

InputScript& InputScript::Swipe(int64_t frame, Vec2 referencePixels) {
    Action a = At(frame, Kind::Swipe);
    a.value = referencePixels;
    return Add(std::move(a));
}

InputScript& InputScript::Stick(int64_t frame, Vec2 value) {
    Action a = At(frame, Kind::Stick);
    a.value = value;
    return Add(std::move(a));
}

InputScript& InputScript::Keyboard(int64_t frame, engine::Key key, bool down) {
    Action a = At(frame, down ? Kind::KeyDown : Kind::KeyUp);
    a.key = key;
    return Add(std::move(a));
}

// For a move, the button is stored but neither ToJson nor playback uses it.
InputScript& InputScript::Pointer(int64_t frame, Kind kind, Vec2 position, MouseButton button,
                                  int pointer) {
    Action a = At(frame, kind);
    a.value = position;
    a.mouseButton = button;
    a.pointer = pointer;
    return Add(std::move(a));
}

}  // namespace engine
