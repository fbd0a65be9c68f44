#pragma once
// Stand-in for the second ad network's analytics: its standard level-start and
// level-complete events, written to the same analytics log as the main SDK's, under the
// network's name. Created by the app (or a test) and published as a world service;
// the ad manager finds it through world.Service<platform::OrvanAnalytics>(). Main thread only.

#include <span>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsParameter.h"

namespace platform {

class AnalyticsLog;

class OrvanAnalytics {
public:
    /// The network's name in the log's "network" field.
    static constexpr std::string_view kNetworkName = "Orvan";
    static constexpr std::string_view kEventLevelStart = "level_start";
    static constexpr std::string_view kEventLevelComplete = "level_complete";

    /// log must outlive this object.
    explicit OrvanAnalytics(AnalyticsLog& log);

    /// Sends the standard level-start event for the level named levelName with its data. Data
    /// that breaks an analytics rule (AnalyticsEventRules) drops the event, with one log line.
    void LevelStart(std::string_view levelName, std::span<const AnalyticsParameter> eventData);
    /// Sends the standard level-complete event for the level named levelName with its data.
    void LevelComplete(std::string_view levelName, std::span<const AnalyticsParameter> eventData);

    const std::string& SessionId() const { return sessionId_; }

private:
    void Send(std::string_view event, std::string_view levelName,
              std::span<const AnalyticsParameter> eventData);

    AnalyticsLog& log_;
    std::string sessionId_;
};

}  // namespace platform
