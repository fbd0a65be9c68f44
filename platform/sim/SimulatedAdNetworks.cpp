#include "platform/sim/SimulatedAdNetworks.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace platform {

SimulatedAdNetworks::SimulatedAdNetworks(engine::World& world, const AdSimSettings& settings)
    : world_(world),
      settings_(settings),
      shows_(std::make_shared<HeadlessShows>(world)),
      admobSimulator_(std::make_shared<SdkSimulator>("AdMob", world.Time(), world.MainThread(),
                                                     worker_, settings.seed)),
      orvanSimulator_(std::make_shared<SdkSimulator>("Orvan Ads", world.Time(), world.MainThread(),
                                                     worker_, settings.seed + 1)),
      admob_(std::make_unique<admob::MobileAds>(admobSimulator_, settings.admob)),
      orvan_(std::make_unique<orvan::OrvanAds>(orvanSimulator_, settings.orvan)) {
    admobSimulator_->SetShows(shows_);
    orvanSimulator_->SetShows(shows_);
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
    // The worker has to stop while the simulators still exist: queued jobs hold a bare pointer to
    // their simulator, and members are destroyed in reverse order, so the simulator references go
    // before worker_ does.
    Stop();
    // The services are withdrawn only when they belong to this object, so an instance that was not
    // installed leaves another's in place.
    if (world_.Service<SimulatedAdNetworks>() == this) {
        world_.SetService<SimulatedAdNetworks>(nullptr);
        world_.SetService<admob::MobileAds>(nullptr);
        world_.SetService<orvan::OrvanAds>(nullptr);
    }
}

SimulatedAdNetworks& SimulatedAdNetworks::Install(engine::World& world,
                                                  const AdSimSettings& settings) {
    if (auto* installed = world.Service<SimulatedAdNetworks>()) {
        engine::Log::Warning("ad networks: already installed; the new settings are ignored");
        return *installed;
    }
    auto& networks = world.AddSystem(std::make_unique<SimulatedAdNetworks>(world, settings));
    world.SetService<SimulatedAdNetworks>(&networks);
    world.SetService<admob::MobileAds>(networks.admob_.get());
    world.SetService<orvan::OrvanAds>(networks.orvan_.get());
    return networks;
}

SimulatedAdNetworks& SimulatedAdNetworks::EnsureInstalled(engine::World& world) {
    if (auto* installed = world.Service<SimulatedAdNetworks>()) {
        return *installed;
    }
    return Install(world, AdSimSettings{});
}

void SimulatedAdNetworks::SetPresenter(AdPresenter* presenter) {
    admobSimulator_->SetPresenter(presenter);
    orvanSimulator_->SetPresenter(presenter);
}

void SimulatedAdNetworks::OnFrameBegin() {
    WaitIdle();
    shows_->Poll();
}

void SimulatedAdNetworks::WaitIdle() {
    worker_.WaitIdle();
}

void SimulatedAdNetworks::Stop() {
    // The simulators refuse new work first, so nothing more reaches the worker once it is stopped.
    admobSimulator_->Stop();
    orvanSimulator_->Stop();
    worker_.Stop();
    shows_->Clear();
}

}  // namespace platform
