#pragma once
// The outcome of the analytics SDK's dependency check: available, or why it is not.

#include <optional>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The enumerator's name ("UnavailableMissing"), as logs and the simulation file spell it.
std::string_view DependencyStatusName(DependencyStatus status);

/// The status of that name, or nothing for an unknown name.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

}  // namespace platform
