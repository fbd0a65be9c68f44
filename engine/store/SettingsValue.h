#pragma once
// One stored setting as the store keeps it in memory and on disk. Owned by SettingsStore's
// map on the main thread; the codec reads and builds maps of these.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

/// The single type a key holds; setting another type replaces it.
enum class SettingsValueType : std::uint8_t { Int = 0, Float = 1, String = 2 };

struct SettingsValue {
    SettingsValueType type = SettingsValueType::Int;
    /// Int: the value's two's-complement bits. Float: the raw IEEE-754 pattern, so every
    /// float (NaN payloads, -0.0f, denormals) comes back bit for bit.
    std::uint32_t bits = 0;
    /// String: the bytes as given, any content.
    std::string text;

    /// Same type and same bits (not float ==: a NaN equals itself, -0.0f differs from 0.0f).
    bool operator==(const SettingsValue&) const = default;
};

/// Keys in byte order; std::less<> lets lookups take a string_view without a copy.
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

}  // namespace engine
