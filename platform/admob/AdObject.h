#pragma once
// What every AdMob ad object shares: one load at a time (a newer load, or Destroy(), drops
// the results of older ones), the loaded state as the main thread last saw it, and the show
// sequence of a full-screen ad. Made by MobileAds; shared by the game and by the callbacks
// in flight, so an ad lives until its last event has run. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/admob/AdError.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdValue.h"
#include "platform/sim/AdPresenter.h"
#include "platform/sim/AdProfile.h"
#include "platform/sim/SdkCall.h"

namespace platform {
class SdkSimulator;
}

namespace platform::admob {

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& UnitId() const { return unitId_; }
    /// True from a successful load until the ad is shown, loaded again or destroyed.
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }
    /// Unique for the run.
    uint64_t Id() const { return id_; }

protected:
    /// The events of one show; any may be empty. They run on the main thread, in this order:
    /// opened, impression, paid, reward, closed; or failed alone.
    struct ShowEvents {
        std::function<void()> opened;
        std::function<void()> impression;
        std::function<void(const AdValue&)> paid;
        std::function<void()> reward;
        std::function<void()> closed;
        std::function<void(const AdError&)> failed;
    };

    /// format names the profile's attempt counters ("interstitial", "rewarded", ...).
    AdObject(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile, std::string format,
             std::string unitId);

    /// Records `call` (the request's extras added to its details) and starts a load; its
    /// result reaches OnLoadFinished on the main thread unless superseded or destroyed.
    void StartLoad(const AdRequest& request, SdkCall call);
    /// Main thread: the load finished; error is null on success. IsLoaded() is already set.
    virtual void OnLoadFinished(const AdError* error) = 0;

    /// Shows a loaded full-screen ad once: through the presenter when there is one, else it
    /// closes by itself after the profile's showMs. Not loaded: `failed` with kAdNotReady.
    void StartShow(const FullScreenAdView& view, SdkCall call, ShowEvents events);

    void MarkDestroyed();
    SdkSimulator& Simulator() const { return *simulator_; }
    const AdProfile& Profile() const { return profile_; }

private:
    /// Hands `event` to the main thread after delaySeconds, unless this ad is destroyed first.
    void Schedule(double delaySeconds, std::function<void()> event);

    std::shared_ptr<SdkSimulator> simulator_;
    AdProfile profile_;
    std::string format_;
    std::string unitId_;
    uint64_t id_;
    uint64_t loadGeneration_ = 0;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace platform::admob
