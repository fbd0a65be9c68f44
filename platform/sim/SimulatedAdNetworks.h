#pragma once
// Both simulated ad networks of a world: the AdMob and Orvan Ads stand-ins with their worker
// threads, published as world services. Each frame, before the main-thread queue is drained,
// it waits for the workers to hand over what they were given, so every callback is released
// at the same frame on every run. Owned by the World (a subsystem); its workers are joined
// at shutdown, before the queue goes.

#include <memory>

#include "engine/app/Subsystem.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/HeadlessShows.h"
#include "platform/sim/PostingOrder.h"
#include "platform/sim/SdkSimulator.h"

namespace engine {
class World;
}

namespace platform {

class AdPresenter;

class SimulatedAdNetworks final : public engine::Subsystem {
public:
    /// Main thread.
    SimulatedAdNetworks(engine::World& world, const AdSimSettings& settings);
    ~SimulatedAdNetworks() override;

    /// Adds the networks to the world as a subsystem and services. When some are installed
    /// already those stay (one warning line) and are returned.
    static SimulatedAdNetworks& Install(engine::World& world, const AdSimSettings& settings);
    /// The installed networks, or new ones with the default settings.
    static SimulatedAdNetworks& EnsureInstalled(engine::World& world);

    admob::MobileAds& Admob() { return *admob_; }
    orvan::OrvanAds& Orvan() { return *orvan_; }
    const AdSimSettings& Settings() const { return settings_; }
    /// Not owned; null (the default): shows complete by themselves.
    void SetPresenter(AdPresenter* presenter);

    /// Main thread: blocks until both workers have handed over everything given so far.
    void WaitIdle();
    /// Joins both workers; later calls into the SDKs do nothing. Idempotent.
    void Stop();

    /// Phase 1: the callbacks handed over; the back key closes a headless show that is up.
    void OnFrameBegin() override;
    void OnShutdown() override { Stop(); }

private:
    engine::World& world_;
    AdSimSettings settings_;
    PostingOrder order_;
    std::shared_ptr<HeadlessShows> shows_;
    std::shared_ptr<SdkSimulator> admobSimulator_;
    std::shared_ptr<SdkSimulator> orvanSimulator_;
    std::unique_ptr<admob::MobileAds> admob_;
    std::unique_ptr<orvan::OrvanAds> orvan_;
};

}  // namespace platform
