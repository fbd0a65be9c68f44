#pragma once
// Receives the result of loading one Orvan Ads placement (main thread).

#include <string>

#include "platform/orvan/LoadError.h"

namespace platform::orvan {

class LoadListener {
public:
    virtual void OnOrvanAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnOrvanAdsFailedToLoad(const std::string& placementId, LoadError error,
                                        const std::string& message) = 0;

protected:
    ~LoadListener() = default;
};

}  // namespace platform::orvan
