#pragma once
// The Orvan Ads SDK stand-in: starts with a game id, loads and shows placements, reports to
// the listeners it is handed, takes metadata records and has one banner. Every result
// reaches the game on the main thread, produced by the simulated network's worker thread.
// Owned by SimulatedAdNetworks; the game reaches it as a world service.

#include <memory>
#include <string>
#include <vector>

#include "platform/orvan/InitializationListener.h"
#include "platform/orvan/ListenerRef.h"
#include "platform/orvan/LoadListener.h"
#include "platform/orvan/MetaData.h"
#include "platform/orvan/OrvanBanner.h"
#include "platform/orvan/OrvanState.h"
#include "platform/orvan/ShowListener.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/SdkCall.h"

namespace platform {
class SdkSimulator;
}

namespace platform::orvan {

class OrvanAds {
public:
    OrvanAds(std::shared_ptr<SdkSimulator> simulator, AdSimSettings::Orvan settings);
    ~OrvanAds();
    OrvanAds(const OrvanAds&) = delete;
    OrvanAds& operator=(const OrvanAds&) = delete;

    /// Starts the SDK. enablePerPlacementLoad: placements load only when Load() asks (the
    /// simulation never loads on its own either way). The listener hears the result.
    void Initialize(std::string gameId, bool testMode, bool enablePerPlacementLoad,
                    ListenerRef<InitializationListener> listener);
    bool IsInitialized() const { return state_->initialized; }
    /// Loads one placement; the listener hears loaded or failed.
    void Load(std::string placementId, ListenerRef<LoadListener> listener);
    /// Shows a loaded placement; the listener hears start and complete, or the failure.
    void Show(std::string placementId, ListenerRef<ShowListener> listener);
    void SetMetaData(const MetaData& metaData);
    /// True while the placement holds a loaded ad (until it is shown).
    bool IsReady(std::string_view placementId) const;

    OrvanBanner& Banner() { return banner_; }

    /// Every call the game made, in order (tests).
    const std::vector<SdkCall>& Calls() const;
    SdkSimulator& Simulator() const { return *simulator_; }

private:
    void FailShow(const std::string& placementId, ListenerRef<ShowListener> listener,
                  ShowError error, std::string message);

    std::shared_ptr<SdkSimulator> simulator_;
    AdSimSettings::Orvan settings_;
    std::shared_ptr<OrvanState> state_ = std::make_shared<OrvanState>();
    OrvanBanner banner_;
};

}  // namespace platform::orvan
