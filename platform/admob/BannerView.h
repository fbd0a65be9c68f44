#pragma once
// An AdMob banner view: made for an ad unit, a size and an anchor, then loaded, shown,
// hidden and destroyed. Made by MobileAds::CreateBannerView; the game holds it.

#include <memory>

#include "platform/admob/AdObject.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdSize.h"
#include "platform/sim/AdEvent.h"

namespace platform::admob {

class BannerView final : public AdObject {
public:
    BannerView(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
               std::string unitId, AdSize size, AdPosition position);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    /// The player opened the banner's landing page / came back from it.
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    /// Visible from now on; drawn once loaded.
    void Show();
    void Hide();
    /// Removes it for good: no further events, loads or shows.
    void Destroy();

    bool IsVisible() const { return visible_ && !IsDestroyed(); }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

private:
    void OnLoadFinished(const AdError* error) override;
    void Record(const char* operation);
    /// Tells the presenter whether to draw it.
    void Present();

    AdSize size_;
    AdPosition position_;
    bool visible_ = false;
};

}  // namespace platform::admob
