/*
 * Lists the reasons passed to OnOrvanAdsShowFailure and maps each to an upper-case name.
 */
#pragma once
// Why an Orvan Ads placement failed to show.

namespace platform::orvan {

enum class ShowError : int {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
};

inline const char* ShowErrorName(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::NoConnection:
            return "NO_CONNECTION";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    // A value outside the enumerators reads as an internal error. The switch has no default, which
    // lets compilers warn when a new enumerator lacks a case.
    return "INTERNAL_ERROR";
}

}  // namespace platform::orvan
