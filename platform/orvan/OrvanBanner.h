#pragma once
// The Orvan Ads banner: one per SDK, anchored, loaded for a placement, shown and hidden.
// Owned by OrvanAds; reached with OrvanAds::Banner().

#include <memory>
#include <string>

#include "platform/orvan/BannerLoadOptions.h"
#include "platform/orvan/BannerOptions.h"
#include "platform/orvan/BannerPosition.h"
#include "platform/orvan/OrvanState.h"
#include "platform/sim/AdSimSettings.h"

namespace platform {
class SdkSimulator;
}

namespace platform::orvan {

class OrvanBanner {
public:
    OrvanBanner(std::shared_ptr<SdkSimulator> simulator, std::shared_ptr<OrvanState> state,
                AdProfile profile);

    void SetPosition(BannerPosition position);
    /// Loads the banner of a placement; one of the options' callbacks runs on the main thread.
    void Load(std::string placementId, BannerLoadOptions options);
    /// Shows the loaded banner; not loaded: nothing happens.
    void Show(std::string placementId, BannerOptions options);
    /// Hides it; destroy = false keeps it loaded for the next Show.
    void Hide(bool destroy = false);
    bool IsLoaded() const { return state_->bannerLoaded; }

private:
    void Present();

    std::shared_ptr<SdkSimulator> simulator_;
    std::shared_ptr<OrvanState> state_;
    AdProfile profile_;
    uint64_t presenterId_;
};

}  // namespace platform::orvan
