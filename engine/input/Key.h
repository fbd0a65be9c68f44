#pragma once
// The keyboard keys the game can read, independent of the platform layer; the SDL backend
// maps scancodes (physical positions) to these, and scene data and input scripts name them
// ("Space", "LeftCtrl", "A", "Alpha1", "Escape").

#include <optional>
#include <string_view>

namespace engine {

enum class Key : int {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,  ///< top row
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's data name ("Space"); "?" for Count.
std::string_view KeyName(Key key);
/// The key of that data name, exactly as KeyName spells it; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
