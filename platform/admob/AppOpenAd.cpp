#include "platform/admob/AppOpenAd.h"

#include "platform/sim/SdkSimulator.h"

namespace platform::admob {

AppOpenAd::AppOpenAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                     std::string unitId)
    : AdObject(std::move(simulator), profile, "appOpen", std::move(unitId)) {}

void AppOpenAd::Show() {
    ShowEvents events;
    events.opened = [this] { OnAdFullScreenContentOpened.Raise(); };
    events.impression = [this] { OnAdImpressionRecorded.Raise(); };
    events.paid = [this](const AdValue& value) { OnAdPaid.Raise(value); };
    events.closed = [this] { OnAdFullScreenContentClosed.Raise(); };
    events.failed = [this](const AdError& error) { OnAdFullScreenContentFailed.Raise(error); };
    StartShow({"AdMob", "App open", false}, {"ShowAppOpen", UnitId(), {}}, std::move(events));
}

void AppOpenAd::Load(const AdRequest& request, SdkCall call, LoadDone done) {
    // A second load before the first finishes replaces this completion; the first result is
    // dropped by the base, so its completion never runs.
    loadDone_ = std::move(done);
    StartLoad(request, std::move(call));
}

void AppOpenAd::OnLoadFinished(const AdError* error) {
    // Once: the completion may capture the caller's state, and is not needed again.
    LoadDone done = std::move(loadDone_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
    // precedes the call, so a completion stored by a nested load survives.
    loadDone_ = nullptr;
    if (done) {
        done(error ? nullptr : std::static_pointer_cast<AppOpenAd>(shared_from_this()), error);
    }
}

}  // namespace platform::admob
