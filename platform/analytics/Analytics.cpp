/*
 * Checks each event against the SDK rules and appends the accepted ones to the log under the
 * current session id. The shorter LogEvent overloads funnel into the span overload, so the checks
 * live in one place. The dependency check is separate: it only reports the configured status after
 * a delay and does not gate logging.
 */
#include "platform/analytics/Analytics.h"

#include <array>

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsEventRules.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/SessionId.h"
#include "platform/sim/SdkSimulator.h"

namespace platform {

Analytics::Analytics(AnalyticsLog& log, SdkSimulator& simulator, AnalyticsSimConfig config)
    : log_(log), simulator_(simulator), config_(config), sessionId_(NewSessionId()) {}

void Analytics::CheckAndFixDependenciesAsync(DependencyCallback continuation) {
    // Copied to a local so that the delayed lambda does not need this object.
    const DependencyStatus status = config_.dependencyStatus;
    simulator_.SubmitEvent(
        config_.latencySeconds,
        [status, continuation = std::move(continuation)] { continuation(status); });
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    // The array must outlive the call below, which only views it.
    const std::array<AnalyticsParameter, 1> parameters{
        AnalyticsParameter{std::string(parameterName), value}};
    LogEvent(name, parameters);
}

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    // Checked before the collection switch, so a malformed event is reported even while collection
    // is off.
    if (const auto broken = AnalyticsEventRules::Check(name, parameters)) {
        engine::Log::WarningF("analytics: event dropped: {}", *broken);
        return;
    }
    if (!collectionEnabled_) {
        return;
    }
    log_.Write({.session = sessionId_, .event = name, .params = parameters});
}

void Analytics::ResetAnalyticsData() {
    // Lines already written keep the old id, and the collection switch is unchanged.
    sessionId_ = NewSessionId();
}

}  // namespace platform
