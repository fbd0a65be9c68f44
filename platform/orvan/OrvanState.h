#pragma once
// What Orvan Ads knows on the main thread: whether it has started, which placements hold a
// loaded ad, and its banner. Shared by OrvanAds, its banner and the callbacks in flight, so
// a late callback never reaches a freed SDK. Main thread only.

#include <set>
#include <string>

#include "platform/orvan/BannerOptions.h"
#include "platform/orvan/BannerPosition.h"

namespace platform::orvan {

struct OrvanState {
    bool initializeCalled = false;
    bool initialized = false;
    bool initFailed = false;
    double initDoneTime = 0.0;  ///< real time the start-up completes; loads wait for it
    std::set<std::string, std::less<>> loadedPlacements;
    bool showing = false;  ///< a full-screen placement is up

    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    std::string bannerPlacement;
    unsigned bannerLoadGeneration = 0;
    BannerOptions bannerOptions;  ///< of the last show
};

}  // namespace platform::orvan
