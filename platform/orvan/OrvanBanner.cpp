/*
 * Keeps the banner's flags in the shared OrvanState and lets Present bring the screen in line with
 * them. Load results arrive later through the simulator and count only if their generation is
 * still the current one. A successful load makes Show possible; Show and Hide then change
 * visibility, call Present and post the game's callback as an event. Without a presenter the state
 * and callbacks work the same, with nothing drawn.
 */
#include "platform/orvan/OrvanBanner.h"

#include "platform/sim/AdPresenter.h"
#include "platform/sim/SdkSimulator.h"

namespace platform::orvan {
OrvanBanner::OrvanBanner(std::shared_ptr<SdkSimulator> simulator, std::shared_ptr<OrvanState> state,
                         AdProfile profile)
    : simulator_(std::move(simulator)),
      state_(std::move(state)),
      profile_(std::move(profile)),
      presenterId_(SdkSimulator::NewViewId()) {}

void OrvanBanner::SetPosition(BannerPosition position) {
    simulator_->Record({"SetBannerPosition", "", {{"position", BannerPositionName(position)}}});
    state_->bannerPosition = position;
    // A visible banner moves at once; otherwise the position is kept for the next Show.
    Present();
}

void OrvanBanner::Load(std::string placementId, BannerLoadOptions options) {
    simulator_->Record({"LoadBanner", placementId, {}});
    if (simulator_->IsStopped()) {
        return;
    }
    // Numbers this load. If load 1 is pending when load 2 starts, the counter reads 2, so the
    // result of load 1 is dropped and neither of its callbacks runs.
    const unsigned generation = ++state_->bannerLoadGeneration;
    const int attempt = simulator_->NextAttempt("banner.load");
    const bool notStarted = !state_->initializeCalled || state_->initFailed;
    const bool invalid = placementId.empty();
    const bool scripted = profile_.FailsLoad(attempt);
    // The first matching cause wins: not started, then empty id, then scripted error. The no-fill
    // text is for a load that was not forced to fail.
    std::string message = notStarted ? "Orvan Ads is not initialized"
                          : invalid  ? "The banner placement id is empty"
                          : scripted ? profile_.errorMessage
                                     : "No fill for the banner";
    simulator_->SubmitLoad(
        profile_, notStarted || invalid || scripted,
        [state = state_, generation, placementId, message = std::move(message),
         options = std::move(options)](bool filled) {
            if (generation != state->bannerLoadGeneration) {
                return;  // a newer load took over
            }
            // A failure clears the flag too, so Show does nothing until another load succeeds.
            state->bannerLoaded = filled;
            if (filled) {
                state->bannerPlacement = placementId;
                options.loadCallback();
            } else {
                options.errorCallback(message);
            }
        },
        state_->initDoneTime);
}

void OrvanBanner::Show(std::string placementId, BannerOptions options) {
    simulator_->Record({"ShowBanner", placementId, {}});
    if (!state_->bannerLoaded || simulator_->IsStopped()) {
        return;
    }
    state_->bannerVisible = true;
    // Kept because Hide takes its hideCallback from the options of the last Show.
    state_->bannerOptions = options;
    Present();
    simulator_->SubmitEvent(0.0, [show = options.showCallback] { show(); });
}

void OrvanBanner::Hide(bool destroy) {
    simulator_->Record({"HideBanner", "", {{"destroy", destroy ? "true" : "false"}}});
    // Read before the flag is cleared: hiding twice in a row posts the hide callback once.
    const bool wasVisible = state_->bannerVisible;
    state_->bannerVisible = false;
    if (destroy) {
        state_->bannerLoaded = false;
        // Makes a load still in flight outdated, so its result cannot mark the destroyed banner as
        // loaded.
        ++state_->bannerLoadGeneration;
    }
    Present();
    if (wasVisible && !simulator_->IsStopped()) {
        simulator_->SubmitEvent(0.0, [hide = state_->bannerOptions.hideCallback] { hide(); });
    }
}

// Safe to repeat, as it derives the whole view from the current state.
void OrvanBanner::Present() {
    AdPresenter* presenter = simulator_->Presenter();
    if (!presenter) {
        return;
    }
    if (!state_->bannerVisible || !state_->bannerLoaded) {
        presenter->HideBanner(presenterId_);
        return;
    }
    static constexpr float kAnchors[][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f},
                                            {0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
    const int index = static_cast<int>(state_->bannerPosition);
    // Guards the table against a value cast from outside its seven entries. Index 2 gives {1.0,
    // 0.0}; index 7 or -1 falls back to {0.5, 1.0}, the same anchor as index 4.
    const bool known = index >= 0 && index < 7;
    BannerAdView view;
    view.label = "Orvan Ads banner 320x50";
    view.widthDp = 320;
    view.heightDp = 50;
    view.anchorX = known ? kAnchors[index][0] : 0.5f;
    view.anchorY = known ? kAnchors[index][1] : 1.0f;
    presenter->ShowBanner(presenterId_, view);
}

}  // namespace platform::orvan
