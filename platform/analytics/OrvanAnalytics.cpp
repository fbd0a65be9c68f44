#include "platform/analytics/OrvanAnalytics.h"

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/SessionId.h"

namespace platform {

OrvanAnalytics::OrvanAnalytics(AnalyticsLog& log) : log_(log), sessionId_(NewSessionId()) {}

void OrvanAnalytics::LevelStart(std::string_view levelName,
                                std::span<const AnalyticsParameter> eventData) {
    Send(kEventLevelStart, levelName, eventData);
}

void OrvanAnalytics::LevelComplete(std::string_view levelName,
                                   std::span<const AnalyticsParameter> eventData) {
    Send(kEventLevelComplete, levelName, eventData);
}

void OrvanAnalytics::Send(std::string_view event, std::string_view levelName,
                          std::span<const AnalyticsParameter> eventData) {
    log_.Write({.session = sessionId_,
                .network = kNetworkName,
                .event = event,
                .levelName = levelName,
                .params = eventData});
}

}  // namespace platform
