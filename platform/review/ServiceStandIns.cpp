/*
 * Builds one world's simulated analytics and review services on a shared background worker and
 * publishes them to the world.
 */
#include "platform/review/ServiceStandIns.h"

#include <memory>

#include "engine/scene/World.h"

namespace platform {

ServiceStandIns& ServiceStandIns::Install(engine::World& world, ServiceStandInsDesc desc) {
    ServiceStandIns& services =
        world.AddSystem(std::make_unique<ServiceStandIns>(world, std::move(desc)));
    // The world is given addresses of members, so these services live only as long as the
    // subsystem that holds them.
    world.SetService(&services.analytics_);
    world.SetService(&services.orvanAnalytics_);
    world.SetService(&services.review_);
    return services;
}

// Neither stand-in draws random numbers: the simulators' seeds are never used.
ServiceStandIns::ServiceStandIns(engine::World& world, ServiceStandInsDesc desc)
    : analyticsSdk_("Analytics", world.Time(), world.MainThread(), worker_, 0),
      reviewSdk_("Review", world.Time(), world.MainThread(), worker_, 0),
      log_(desc.analyticsLog, desc.analyticsLogPlace),
      analytics_(log_, analyticsSdk_, desc.analytics),
      orvanAnalytics_(log_),
      review_(world, reviewSdk_, std::move(desc.review)) {}

ServiceStandIns::~ServiceStandIns() {
    Stop();
}

// Reached from both OnShutdown and the destructor. The simulators stop before the worker they were
// built on.
void ServiceStandIns::Stop() {
    analyticsSdk_.Stop();
    reviewSdk_.Stop();
    worker_.Stop();
}

}  // namespace platform
