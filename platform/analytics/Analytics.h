#pragma once
// Stand-in for the analytics SDK: the asynchronous dependency check, the collection switch,
// validated events written to the analytics log, and the data reset. Created by the app
// (or a test) and published as a world service; components find it through
// world.Service<platform::Analytics>(). Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/AnalyticsSimConfig.h"
#include "platform/analytics/DependencyStatus.h"

namespace platform {

class AnalyticsLog;
class SdkSimulator;

class Analytics {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    /// log and simulator must outlive this object.
    Analytics(AnalyticsLog& log, SdkSimulator& simulator, AnalyticsSimConfig config = {});

    /// Checks the SDK's dependencies on the simulator's thread; the continuation runs on the
    /// main thread config.latencySeconds of real time later with the simulated status. It
    /// owns whatever it captures: guard references to destroyable objects.
    void CheckAndFixDependenciesAsync(DependencyCallback continuation);

    /// Collection is on until switched off; while off, events are discarded.
    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }

    /// Logs an event with no parameter, one double parameter, or a list of parameters. An
    /// event that breaks an SDK rule is dropped whole, with one log line naming the rule.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameterName, double value);
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);

    /// Forgets what was collected: later events belong to a new session id.
    void ResetAnalyticsData();

    /// The id that the log stamps on this SDK's events.
    const std::string& SessionId() const { return sessionId_; }

private:
    AnalyticsLog& log_;
    SdkSimulator& simulator_;
    AnalyticsSimConfig config_;
    bool collectionEnabled_ = true;
    std::string sessionId_;
};

}  // namespace platform
