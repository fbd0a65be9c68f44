#pragma once
// Both simulated ad networks of a world: the AdMob and Orvan Ads stand-ins and the background
// worker their decisions run on, in the order the game asked for them, published as world
// services. Each frame, before the main-thread queue is drained, it waits for the worker to
// hand over what it was given, so every callback is released at the same frame on every run.
// Owned by the World (a subsystem); its worker is stopped at shutdown, before the queue goes.

#include <memory>

#include "engine/core/BackgroundWorker.h"
#include "engine/loop/Subsystem.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/HeadlessShows.h"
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

    /// Main thread: returns once the worker has handed over everything given so far.
    void WaitIdle();
    /// Stops the worker; later calls into the SDKs do nothing. Idempotent.
    void Stop();

    /// Phase 1: the callbacks handed over; the back key closes a headless show that is up.
    void OnFrameBegin() override;
    void OnShutdown() override { Stop(); }

private:
    engine::World& world_;
    AdSimSettings settings_;
    engine::BackgroundWorker worker_{"ad networks"};
    std::shared_ptr<HeadlessShows> shows_;
    std::shared_ptr<SdkSimulator> admobSimulator_;
    std::shared_ptr<SdkSimulator> orvanSimulator_;
    std::unique_ptr<admob::MobileAds> admob_;
    std::unique_ptr<orvan::OrvanAds> orvan_;
};

}  // namespace platform
