/*
 * Combines two independent conditions, the visible_ flag and the base's loaded state, and pushes
 * the outcome to the presenter through Present. Showing and loading may therefore come in either
 * order: whichever finishes last makes the banner appear. Without a presenter the flags, records
 * and load events work the same, but nothing is drawn.
 */
#include "platform/admob/BannerView.h"

#include <fmt/core.h>

#include "platform/sim/SdkSimulator.h"

namespace platform::admob {

BannerView::BannerView(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                       std::string unitId, AdSize size, AdPosition position)
    : AdObject(std::move(simulator), profile, "banner", std::move(unitId)),
      size_(size),
      position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    SdkCall call{"LoadBanner", UnitId(), {}};
    call.details["size"] = fmt::format("{}x{}", size_.width, size_.height);
    call.details["position"] = AdPositionName(position_);
    // The presenter is not told when a load starts, only when its result arrives.
    StartLoad(request, std::move(call));
}

void BannerView::Show() {
    // Recorded before the destroyed check, so calls on a destroyed banner still show up in the
    // simulator's record.
    Record("ShowBanner");
    if (!IsDestroyed()) {
        visible_ = true;
        Present();
    }
}

void BannerView::Hide() {
    Record("HideBanner");
    if (!IsDestroyed()) {
        visible_ = false;
        Present();
    }
}

void BannerView::Destroy() {
    Record("DestroyBanner");
    if (!IsDestroyed()) {
        // Clearing the flag first sends Present down its hide branch, taking the banner off the
        // screen.
        visible_ = false;
        Present();
        MarkDestroyed();
    }
}

void BannerView::OnLoadFinished(const AdError* error) {
    // Runs before the events, so a handler that hides or destroys the banner has the last word.
    // After a failed load it hides the banner.
    Present();
    if (error) {
        OnAdFailedToLoad.Raise(*error);
    } else {
        OnAdLoaded.Raise();
    }
}

void BannerView::Record(const char* operation) {
    Simulator().Record({operation, UnitId(), {}});
}

void BannerView::Present() {
    AdPresenter* presenter = Simulator().Presenter();
    if (!presenter) {
        return;
    }
    // A hide may be sent for a banner that was never drawn, for instance when it loads before
    // Show.
    if (!IsVisible() || !IsLoaded()) {
        presenter->HideBanner(Id());
        return;
    }
    BannerAdView view;
    view.label = fmt::format("AdMob banner {}x{}", size_.width, size_.height);
    view.widthDp = size_.width;
    view.heightDp = size_.height;
    // Anchors are fractions of the screen, with y growing downwards: Bottom is (0.5, 1) and
    // TopRight is (1, 0).
    switch (position_) {
        case AdPosition::Top:
            view.anchorX = 0.5f, view.anchorY = 0.0f;
            break;
        case AdPosition::Bottom:
            view.anchorX = 0.5f, view.anchorY = 1.0f;
            break;
        case AdPosition::TopLeft:
            view.anchorX = 0.0f, view.anchorY = 0.0f;
            break;
        case AdPosition::TopRight:
            view.anchorX = 1.0f, view.anchorY = 0.0f;
            break;
        case AdPosition::BottomLeft:
            view.anchorX = 0.0f, view.anchorY = 1.0f;
            break;
        case AdPosition::BottomRight:
            view.anchorX = 1.0f, view.anchorY = 1.0f;
            break;
        case AdPosition::Center:
            view.anchorX = 0.5f, view.anchorY = 0.5f;
            break;
    }
    presenter->ShowBanner(Id(), view);
}

}  // namespace platform::admob
