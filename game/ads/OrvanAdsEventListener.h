#pragma once
// Receives every Orvan Ads result for the ad manager: start-up, placement loads and shows,
// and the banner's callbacks. Keeps the rewarded placement's availability flag current and
// reloads a placement once its show has finished. Sits on the ad manager's persistent object;
// the manager's orvanAdEventListener points at it.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "platform/orvan/InitializationListener.h"
#include "platform/orvan/LoadListener.h"
#include "platform/orvan/ShowListener.h"

namespace game {

class AdsManager;

class OrvanAdsEventListener final : public engine::Component,
                                    public platform::orvan::InitializationListener,
                                    public platform::orvan::LoadListener,
                                    public platform::orvan::ShowListener {
public:
    static constexpr const char* kTypeName = "OrvanAdsEventListener";

    // ---- start-up ----
    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::orvan::InitializationError error,
                                const std::string& message) override;
    // ---- placement loads ----
    void OnOrvanAdsAdLoaded(const std::string& placementId) override;
    void OnOrvanAdsFailedToLoad(const std::string& placementId, platform::orvan::LoadError error,
                                const std::string& message) override;
    // ---- placement shows ----
    void OnOrvanAdsShowFailure(const std::string& placementId, platform::orvan::ShowError error,
                               const std::string& message) override;
    void OnOrvanAdsShowStart(const std::string& placementId) override;
    void OnOrvanAdsShowClick(const std::string& placementId) override;
    /// A watched rewarded video clears the flag and reloads the rewarded placement; every
    /// other finished show reloads the interstitial video placement.
    void OnOrvanAdsShowComplete(const std::string& placementId,
                                platform::orvan::ShowCompletionState state) override;
    // ---- banner ----
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked();
    void OnBannerShown();
    void OnBannerHidden();

private:
    /// The manager through its accessor (one log line), for one handler run.
    AdsManager& Ads();
    void LogOnly(std::string_view line);
};

}  // namespace game
