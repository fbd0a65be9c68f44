#pragma once
// An AdMob app-open ad: arrives already loaded through MobileAds::LoadAppOpenAd's
// completion, is shown once and reports its full-screen events. The game holds it.

#include <memory>

#include "platform/admob/AdObject.h"
#include "platform/admob/AdValue.h"
#include "platform/sim/AdEvent.h"

namespace platform::admob {

class AppOpenAd final : public AdObject {
public:
    AppOpenAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
              std::string unitId);

    AdEvent<> OnAdFullScreenContentOpened;         ///< presented
    AdEvent<> OnAdFullScreenContentClosed;         ///< dismissed
    AdEvent<AdError> OnAdFullScreenContentFailed;  ///< failed to present
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<AdValue> OnAdPaid;

    void Show();

private:
    friend class MobileAds;
    /// ad: this ad when loaded, else null with error set.
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    /// MobileAds: loads it; done runs on the main thread.
    void Load(const AdRequest& request, SdkCall call, LoadDone done);
    void OnLoadFinished(const AdError* error) override;

    LoadDone loadDone_;
};

}  // namespace platform::admob
