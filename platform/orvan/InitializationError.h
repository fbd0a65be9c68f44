/*
 * Lists the start-up failure reasons and maps each to a constant upper-case name.
 */
#pragma once
// Why Orvan Ads failed to start.

namespace platform::orvan {

enum class InitializationError : int { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

inline const char* InitializationErrorName(InitializationError e) {
    switch (e) {
        case InitializationError::Unknown:
            return "UNKNOWN";
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it then
    // reads like Unknown.
    return "UNKNOWN";
}

}  // namespace platform::orvan
