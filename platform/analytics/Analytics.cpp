#include "platform/analytics/Analytics.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "platform/analytics/AnalyticsEventRules.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/SdkWorker.h"
#include "platform/analytics/SessionId.h"

namespace platform {

Analytics::Analytics(AnalyticsLog& log, SdkWorker& worker, engine::MainThreadQueue& mainThread,
                     const engine::Time& time, AnalyticsSimConfig config)
    : log_(log),
      worker_(worker),
      mainThread_(mainThread),
      time_(time),
      config_(config),
      sessionId_(NewSessionId()) {}

void Analytics::CheckAndFixDependenciesAsync(DependencyCallback continuation) {
    // The due time is fixed now, on the main thread's clock, so the result arrives in the
    // same frame however fast the worker is.
    const double due = time_.RealTime() + config_.latencySeconds;
    const DependencyStatus status = config_.dependencyStatus;
    worker_.Deliver(mainThread_, due,
                    [status, continuation = std::move(continuation)] { continuation(status); });
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    const std::array<AnalyticsParameter, 1> parameters{
        AnalyticsParameter{std::string(parameterName), value}};
    LogEvent(name, parameters);
}

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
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
    sessionId_ = NewSessionId();
}

}  // namespace platform
