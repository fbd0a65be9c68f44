/*
 * Translates between Key values and the names used in data, by way of one table indexed by the
 * enum's numeric value.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {

// Must follow the order of enum Key exactly: KeyName indexes it and KeyFromName casts the index
// back. Space, for example, is entry 36 in both, after 26 letters and 10 digits.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A",         "B",       "C",        "D",      "E",      "F",         "G",          "H",
    "I",         "J",       "K",        "L",      "M",      "N",         "O",          "P",
    "Q",         "R",       "S",        "T",      "U",      "V",         "W",          "X",
    "Y",         "Z",       "Alpha0",   "Alpha1", "Alpha2", "Alpha3",    "Alpha4",     "Alpha5",
    "Alpha6",    "Alpha7",  "Alpha8",   "Alpha9", "Space",  "Enter",     "Escape",     "Tab",
    "Backspace", "Left",    "Right",    "Up",     "Down",   "LeftShift", "RightShift", "LeftCtrl",
    "RightCtrl", "LeftAlt", "RightAlt", "F1",     "F2",     "F3",        "F4",         "F5",
    "F6",        "F7",      "F8",       "F9",     "F10",    "F11",       "F12",
};

}  // namespace

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    // The range test keeps Count, or a bad cast, from reading past the table.
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : "?";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
