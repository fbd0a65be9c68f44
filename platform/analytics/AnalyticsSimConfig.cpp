/*
 * Builds the analytics settings by starting from the defaults and letting one section reader
 * overwrite the fields it finds.
 */
#include "platform/analytics/AnalyticsSimConfig.h"

#include "platform/analytics/SimSectionReader.h"

namespace platform {

AnalyticsSimConfig AnalyticsSimConfig::FromJson(const nlohmann::json* section,
                                                std::string_view fileLabel) {
    AnalyticsSimConfig config;
    SimSectionReader reader(section, fileLabel, "analytics");
    // The reader receives the field itself, already holding its default, and the function that
    // maps a name to a status.
    reader.Name("dependencyStatus", config.dependencyStatus, &DependencyStatusFromName,
                "a status name such as \"Available\" or \"UnavailableMissing\"");
    reader.Number("latencySeconds", config.latencySeconds, 0.0);
    reader.ReportUnknownFields();
    return config;
}

}  // namespace platform
