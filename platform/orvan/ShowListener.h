#pragma once
// Receives what happens while one Orvan Ads placement is shown (main thread).

#include <string>

#include "platform/orvan/ShowCompletionState.h"
#include "platform/orvan/ShowError.h"

namespace platform::orvan {

class ShowListener {
public:
    virtual void OnOrvanAdsShowFailure(const std::string& placementId, ShowError error,
                                       const std::string& message) = 0;
    virtual void OnOrvanAdsShowStart(const std::string& placementId) = 0;
    virtual void OnOrvanAdsShowClick(const std::string& placementId) = 0;
    virtual void OnOrvanAdsShowComplete(const std::string& placementId,
                                        ShowCompletionState state) = 0;

protected:
    ~ShowListener() = default;
};

}  // namespace platform::orvan
