#pragma once
// What the "analytics" section of the simulation file decides about the analytics stand-in:
// the dependency check's outcome and how long it takes.
//
//   "analytics": {"dependencyStatus": "UnavailableMissing", "latencySeconds": 0.1}

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics/DependencyStatus.h"

namespace platform {

struct AnalyticsSimConfig {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double latencySeconds = 0.1;  ///< real time from the check's start to its continuation

    /// Reads the section (null: absent, all defaults); a bad field is logged, naming
    /// fileLabel, the section and the field, and keeps its default.
    static AnalyticsSimConfig FromJson(const nlohmann::json* section, std::string_view fileLabel);
};

}  // namespace platform
