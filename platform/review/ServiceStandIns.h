#pragma once
// The simulated service SDKs of one world, set up together: the analytics log, the
// analytics and second-network analytics stand-ins and the store review stand-in, each
// published as a world service, with the background worker of the simulated SDKs behind
// them. Each frame, before the main-thread queue is drained, it waits for that worker to hand
// over what it was given, so every completion is released at the same frame on every run.
// Owned by the World (a subsystem); its worker is stopped at shutdown, before the queue goes.

#include <filesystem>

#include "engine/core/BackgroundWorker.h"
#include "engine/loop/Subsystem.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSimConfig.h"
#include "platform/analytics/OrvanAnalytics.h"
#include "platform/review/ReviewService.h"
#include "platform/review/ReviewSimConfig.h"
#include "platform/sim/SdkSimulator.h"

namespace engine {
class World;
}

namespace platform {

struct ServiceStandInsDesc {
    std::filesystem::path analyticsLog;  ///< the analytics log file, or "-" for standard output
    /// Own: the log is the game's own file in its data folder (see AnalyticsLog::Place).
    AnalyticsLog::Place analyticsLogPlace = AnalyticsLog::Place::Given;
    AnalyticsSimConfig analytics;
    ReviewSimConfig review;
};

class ServiceStandIns final : public engine::Subsystem {
public:
    /// Adds the stand-ins to the world as a subsystem and as the services Analytics,
    /// OrvanAnalytics and ReviewService, and returns them. Main thread.
    static ServiceStandIns& Install(engine::World& world, ServiceStandInsDesc desc);

    ServiceStandIns(engine::World& world, ServiceStandInsDesc desc);
    ~ServiceStandIns() override;

    AnalyticsLog& Log() { return log_; }
    platform::Analytics& Analytics() { return analytics_; }
    platform::OrvanAnalytics& OrvanAnalytics() { return orvanAnalytics_; }
    ReviewService& Review() { return review_; }

    /// Main thread: returns once the SDKs' worker has handed over everything given so far.
    void WaitIdle() { worker_.WaitIdle(); }
    /// Stops the SDKs' worker; later operations complete never. Idempotent.
    void Stop();

    void OnFrameBegin() override { WaitIdle(); }
    void OnShutdown() override { Stop(); }

private:
    engine::BackgroundWorker worker_{"service sdks"};
    SdkSimulator analyticsSdk_;
    SdkSimulator reviewSdk_;
    AnalyticsLog log_;
    platform::Analytics analytics_;
    platform::OrvanAnalytics orvanAnalytics_;
    ReviewService review_;
};

}  // namespace platform
