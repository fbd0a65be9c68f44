#include "platform/analytics/OrvanAnalytics.h"

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsEventRules.h"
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
    // The same rules as the main SDK's: a value the log cannot hold as given (a number that is
    // not finite, text that is not UTF-8, a name given twice) would reach the reports as
    // something else, so the event is dropped whole.
    if (const auto broken = AnalyticsEventRules::Check(event, eventData)) {
        engine::Log::WarningF("analytics: {} event dropped: {}", kNetworkName, *broken);
        return;
    }
    log_.Write({.session = sessionId_,
                .network = kNetworkName,
                .event = event,
                .levelName = levelName,
                .params = eventData});
}

}  // namespace platform
