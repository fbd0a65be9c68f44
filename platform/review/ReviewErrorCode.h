#pragma once
// How a store review request or launch ended.

#include <optional>
#include <string_view>

namespace platform {

enum class ReviewErrorCode {
    NoError,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    StoreNotFound,  ///< no store application on the device
};

/// The enumerator's name ("StoreNotFound"), as the simulation file spells it.
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
/// The code of that name, or nothing for an unknown name.
std::optional<ReviewErrorCode> ReviewErrorCodeFromName(std::string_view name);

}  // namespace platform
