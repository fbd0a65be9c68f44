/*
 * Lists the reasons a placement load can fail and maps each to a constant upper-case name.
 */
#pragma once
// Why an Orvan Ads placement failed to load.

namespace platform::orvan {

enum class LoadError : int {
    Unknown,
    InitializeFailed,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};

inline const char* LoadErrorName(LoadError e) {
    switch (e) {
        case LoadError::Unknown:
            return "UNKNOWN";
        case LoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case LoadError::InternalError:
            return "INTERNAL_ERROR";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::Timeout:
            return "TIMEOUT";
    }
    // An integer cast to LoadError that matches no enumerator, such as 6, ends here, so the result
    // is never null.
    return "UNKNOWN";
}

}  // namespace platform::orvan
