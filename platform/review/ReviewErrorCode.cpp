/*
 * Converts review error codes to names and back through one table, so both directions agree; a new
 * enumerator needs a row here.
 */
#include "platform/review/ReviewErrorCode.h"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 4> kNames{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
}};

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    for (const auto& [value, name] : kNames) {
        if (value == code) {
            return name;
        }
    }
    // A code without a row gets a real error name, which does not convert back to the same code.
    return "ErrorRequestingFlow";
}

std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        // The match is exact, including case: "storenotfound" gives nullopt.
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace platform
