#pragma once
// What the "review" section of the simulation file decides about the store review stand-in:
//
//   "review": {"requestErrors": ["StoreNotFound", "NoError"], "launchErrors": ["NoError"],
//              "showCard": true, "quotaWindowSeconds": 3600, "latencySeconds": 0.2}
//
// The error lists are used one entry per request (or launch) in order, the last entry
// repeating; an empty list means no error.

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/review/ReviewErrorCode.h"

namespace platform {

struct ReviewSimConfig {
    std::vector<ReviewErrorCode> requestErrors;
    std::vector<ReviewErrorCode> launchErrors;
    bool showCard = true;              ///< whether a successful launch may show the card at all
    double quotaWindowSeconds = 3600;  ///< real time; at most one card per window
    double latencySeconds = 0.2;       ///< real time from a request or launch to its completion

    /// Reads the section (null: absent, all defaults); a bad field is logged, naming
    /// fileLabel, the section and the field, and keeps its default.
    static ReviewSimConfig FromJson(const nlohmann::json* section, std::string_view fileLabel);
};

}  // namespace platform
