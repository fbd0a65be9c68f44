/*
 * Gives the ending passed to OnOrvanAdsShowComplete and its text form.
 */
#pragma once
// How a shown Orvan Ads placement ended.

namespace platform::orvan {

enum class ShowCompletionState : int { Skipped, Completed, Undetermined };

inline const char* ShowCompletionStateName(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Undetermined:
            return "UNKNOWN";
    }
    // Reached only by a value cast from outside the enumerators; it reads like Undetermined.
    return "UNKNOWN";
}

}  // namespace platform::orvan
