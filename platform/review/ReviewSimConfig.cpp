/*
 * Turns the "review" section into a ReviewSimConfig: one reader is handed each field by name and
 * writes into it.
 */
#include "platform/review/ReviewSimConfig.h"

#include "platform/analytics/SimSectionReader.h"

namespace platform {

ReviewSimConfig ReviewSimConfig::FromJson(const nlohmann::json* section,
                                          std::string_view fileLabel) {
    constexpr std::string_view kCodes =
        "error codes: \"NoError\", \"ErrorRequestingFlow\", \"ErrorLaunchingFlow\" or "
        "\"StoreNotFound\"";
    // Starts from the member initialisers, so a field left out stays as declared: both error lists
    // empty, a window of 3600 s, a latency of 0.2 s.
    ReviewSimConfig config;
    SimSectionReader reader(section, fileLabel, "review");
    reader.NameList("requestErrors", config.requestErrors, &ReviewErrorCodeFromName, kCodes);
    reader.NameList("launchErrors", config.launchErrors, &ReviewErrorCodeFromName, kCodes);
    reader.Bool("showCard", config.showCard);
    reader.Number("quotaWindowSeconds", config.quotaWindowSeconds, 0.0);
    reader.Number("latencySeconds", config.latencySeconds, 0.0);
    reader.ReportUnknownFields();
    return config;
}

}  // namespace platform
