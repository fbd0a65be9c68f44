/*
 * Decides whether an event may be logged and, if not, describes the first rule it breaks. Check
 * goes from the event name to the parameter count, then takes each parameter in turn: its name, a
 * duplicate, its value. The helpers follow the same convention, where an empty optional means the
 * rule holds and a string is the complaint. Nothing is repaired or shortened except names quoted
 * in the messages.
 */
#include "platform/analytics/AnalyticsEventRules.h"

#include <array>
#include <cmath>

#include <fmt/core.h>

namespace platform {
namespace {

// Names the SDK keeps for its own automatic events and parameters.
constexpr std::array<std::string_view, 3> kReservedPrefixes{"firebase_", "google_", "ga_"};

// A name quoted and escaped for the log, cut short when long: hostile names must not break
// the one-line report or flood the log.
std::string Quoted(std::string_view name) {
    constexpr size_t kShown = 48;
    // A 48-byte name is shown whole; a 49-byte one loses its last byte and gains "...". The cut is
    // made before escaping, so the printed text can be longer than 48.
    if (name.size() <= kShown) {
        return fmt::format("{:?}", name);
    }
    return fmt::format("{:?}...", name.substr(0, kShown));
}

// Plain range tests keep the result independent of the locale and accept negative char values,
// which the standard isalpha does not.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// `what` is "event name" or "parameter name".
std::optional<std::string> CheckName(std::string_view what, std::string_view name) {
    if (name.empty()) {
        return fmt::format("the {} is empty", what);
    }
    // Counts bytes, which equal characters for any name that passes the ASCII test below. A name
    // of 21 two-byte letters is 42 bytes and is reported as too long, not as holding a bad
    // character.
    if (name.size() > AnalyticsEventRules::kMaxNameLength) {
        return fmt::format("the {} {} is longer than {} characters", what, Quoted(name),
                           AnalyticsEventRules::kMaxNameLength);
    }
    // front() needs a non-empty name, which the first test ensures.
    if (!IsAsciiLetter(name.front())) {
        return fmt::format("the {} {} does not start with a letter", what, Quoted(name));
    }
    for (char c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
            return fmt::format(
                "the {} {} holds a character other than letters, digits and "
                "underscores",
                what, Quoted(name));
        }
    }
    // The match is case-sensitive and includes the underscore: "ga_x" is refused, while "gain" and
    // "GA_x" pass.
    for (std::string_view prefix : kReservedPrefixes) {
        if (name.starts_with(prefix)) {
            return fmt::format("the {} {} starts with the reserved prefix \"{}\"", what,
                               Quoted(name), prefix);
        }
    }
    return std::nullopt;
}

// Code points of a UTF-8 text, or nothing when it is not well-formed UTF-8 (the log file is
// JSON, which must be valid UTF-8).
std::optional<size_t> CodePointCount(std::string_view text) {
    size_t count = 0;
    // i advances by whole sequences while count grows by one for each, so an empty text gives 0.
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Catches a sequence cut off by the end of the text before the loop reads past it: a
        // three-byte lead at index 3 of a 5-byte text needs 6.
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six low bits. For C3 A9 the lead leaves 0x03, and (0x03
            // << 6) | 0x29 gives 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past Unicode's range are not UTF-8.
        constexpr std::array<uint32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum
        // of 0x80, so it is refused.
        if (codePoint < kSmallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
            codePoint > 0x10FFFF) {
            return std::nullopt;
        }
        i += length;
    }
    return count;
}

std::optional<std::string> CheckValue(const AnalyticsParameter& parameter) {
    // An int64_t matches neither branch and is accepted whatever its value. NaN and infinities are
    // refused because JSON has no number for them.
    if (const auto* number = std::get_if<double>(&parameter.value)) {
        if (!std::isfinite(*number)) {
            return fmt::format("the parameter {} is not a finite number", Quoted(parameter.name));
        }
    } else if (const auto* text = std::get_if<std::string>(&parameter.value)) {
        const std::optional<size_t> length = CodePointCount(*text);
        if (!length) {
            return fmt::format("the parameter {} is not valid UTF-8 text", Quoted(parameter.name));
        }
        // The limit is in code points, so 100 two-byte letters pass although they take 200 bytes.
        if (*length > AnalyticsEventRules::kMaxStringValueLength) {
            return fmt::format("the parameter {} is longer than {} characters",
                               Quoted(parameter.name), AnalyticsEventRules::kMaxStringValueLength);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AnalyticsEventRules::Check(
    std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
    if (auto broken = CheckName("event name", eventName)) {
        return broken;
    }
    // Exactly 25 parameters pass. Testing this before the loop also limits the pairwise name
    // search to 300 comparisons.
    if (parameters.size() > kMaxParameters) {
        return fmt::format("{} parameters, more than {}", parameters.size(), kMaxParameters);
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnalyticsParameter& parameter = parameters[i];
        if (auto broken = CheckName("parameter name", parameter.name)) {
            return broken;
        }
        // Looking only at earlier entries finds each pair once and never compares a parameter with
        // itself.
        for (size_t k = 0; k < i; ++k) {
            if (parameters[k].name == parameter.name) {
                return fmt::format("the parameter {} is given twice", Quoted(parameter.name));
            }
        }
        if (auto broken = CheckValue(parameter)) {
            return broken;
        }
    }
    return std::nullopt;
}

}  // namespace platform
