/*
 * Connects the base's load and show sequences to this ad's own events. A show wires just the
 * opened and closed handlers; the base skips those left unset.
 */
#include "platform/admob/InterstitialAd.h"

#include "platform/sim/SdkSimulator.h"

namespace platform::admob {

InterstitialAd::InterstitialAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                               std::string unitId)
    : AdObject(std::move(simulator), profile, "interstitial", std::move(unitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    // The same object can load again after a show, since showing clears the loaded state without
    // destroying the ad.
    StartLoad(request, {"LoadInterstitial", UnitId(), {}});
}

void InterstitialAd::Show() {
    // The object outlives the game's reference while on screen: the events keep it.
    ShowEvents events;
    events.opened = [this] { OnAdOpening.Raise(); };
    events.closed = [this] { OnAdClosed.Raise(); };
    StartShow({"AdMob", "Interstitial", false}, {"ShowInterstitial", UnitId(), {}},
              std::move(events));
}

void InterstitialAd::Destroy() {
    Simulator().Record({"DestroyInterstitial", UnitId(), {}});
    MarkDestroyed();
}

void InterstitialAd::OnLoadFinished(const AdError* error) {
    // The loaded state is already updated, so an OnAdLoaded handler can call Show directly.
    if (error) {
        OnAdFailedToLoad.Raise(*error);
    } else {
        OnAdLoaded.Raise();
    }
}

}  // namespace platform::admob
