/*
 * Initialize, Load and Show record the call, work out the possible outcome at once and hand the
 * simulator a callback that reports it to the listener later. Those callbacks capture the shared
 * state, or nothing of the SDK at all, never this object, and look the listener up only when they
 * run, so a listener that is gone is skipped. Initialize comes first: Load checks that it was
 * called and not bound to fail, while Show needs its completion event to have run. A successful
 * load puts the placement in loadedPlacements, and Show takes it out again.
 */
#include "platform/orvan/OrvanAds.h"

#include <fmt/core.h>

#include "platform/sim/AdPresenter.h"
#include "platform/sim/HeadlessShows.h"
#include "platform/sim/SdkSimulator.h"

namespace platform::orvan {
namespace {

// Any name other than "skipped" and "undetermined", an empty one included, counts as Completed.
ShowCompletionState CompletionOf(const std::string& name) {
    if (name == "skipped") {
        return ShowCompletionState::Skipped;
    }
    return name == "undetermined" ? ShowCompletionState::Undetermined
                                  : ShowCompletionState::Completed;
}

}  // namespace

// banner_ is built from the members, not the parameters, because simulator and settings have been
// moved from by then. This relies on the declaration order in the class: simulator_, settings_ and
// state_ come before banner_.
OrvanAds::OrvanAds(std::shared_ptr<SdkSimulator> simulator, AdSimSettings::Orvan settings)
    : simulator_(std::move(simulator)),
      settings_(std::move(settings)),
      banner_(simulator_, state_, settings_.banner) {}

OrvanAds::~OrvanAds() {
    // The simulator is shared and may outlive this object, so it is stopped explicitly rather than
    // left to its last owner.
    simulator_->Stop();
}

void OrvanAds::Initialize(std::string gameId, bool testMode, bool enablePerPlacementLoad,
                          ListenerRef<InitializationListener> listener) {
    simulator_->Record({"Initialize",
                        gameId,
                        {{"testMode", testMode ? "true" : "false"},
                         {"enablePerPlacementLoad", enablePerPlacementLoad ? "true" : "false"}}});
    state_->initializeCalled = true;
    // The result is fixed here, not when the event runs, so a Load made during the start-up
    // already knows that it will fail.
    const bool fails = settings_.initFails || gameId.empty();
    state_->initFailed = fails;
    // Milliseconds become seconds: a latency of 1500 puts the end 1.5 after Now(). Load passes
    // this time to SubmitLoad.
    state_->initDoneTime = simulator_->Now() + settings_.initLatencyMs / 1000.0;
    simulator_->SubmitEvent(settings_.initLatencyMs / 1000.0, [state = state_, fails,
                                                               emptyId = gameId.empty(), listener] {
        // Only now does Show accept placements. The flag is set before the listener is looked up,
        // so the SDK starts even when the listener has gone, and a listener that calls Show from
        // its callback finds it ready.
        state->initialized = !fails;
        InitializationListener* target = listener.Get();
        if (!target) {
            return;
        }
        if (!fails) {
            target->OnInitializationComplete();
        } else if (emptyId) {
            target->OnInitializationFailed(InitializationError::InvalidArgument,
                                           "The game id is empty");
        } else {
            target->OnInitializationFailed(InitializationError::InternalError,
                                           "Simulated start-up failure");
        }
    });
}

void OrvanAds::Load(std::string placementId, ListenerRef<LoadListener> listener) {
    simulator_->Record({"Load", placementId, {}});
    if (simulator_->IsStopped()) {
        return;
    }
    const AdProfile& profile = settings_.Placement(placementId);
    const int attempt = simulator_->NextAttempt("placement." + placementId + ".load");
    // Unknown serves as "no forced failure" here and is never reported: it is replaced by NoFill
    // below.
    LoadError forced = LoadError::Unknown;
    std::string message;
    // Tests the call, not its completion, so a Load right after Initialize is accepted and waits
    // for the start-up. The checks run in order: an empty id before start-up reports
    // InitializeFailed, not InvalidArgument.
    if (!state_->initializeCalled || state_->initFailed) {
        forced = LoadError::InitializeFailed;
        message = "Orvan Ads is not initialized";
    } else if (placementId.empty()) {
        forced = LoadError::InvalidArgument;
        message = "The placement id is empty";
    } else if (profile.FailsLoad(attempt)) {
        forced = LoadError::InternalError;
        message = profile.errorMessage;
    }
    const bool forcedFailure = forced != LoadError::Unknown;
    if (!forcedFailure) {
        // Prepared in case the simulator answers with filled = false; when the load is filled,
        // error and message go unused.
        forced = LoadError::NoFill;
        message = fmt::format("No fill for placement {}", placementId);
    }
    simulator_->SubmitLoad(
        profile, forcedFailure,
        [state = state_, placementId, listener, error = forced,
         message = std::move(message)](bool filled) {
            if (filled) {
                state->loadedPlacements.insert(placementId);
            } else {
                // A failed reload also drops an ad that an earlier load left ready for this
                // placement.
                state->loadedPlacements.erase(placementId);
            }
            LoadListener* target = listener.Get();
            if (!target) {
                return;
            }
            if (filled) {
                target->OnOrvanAdsAdLoaded(placementId);
            } else {
                target->OnOrvanAdsFailedToLoad(placementId, error, message);
            }
        },
        state_->initDoneTime);
}

void OrvanAds::Show(std::string placementId, ListenerRef<ShowListener> listener) {
    // Readiness is recorded before the checks and before the ad is consumed, so the log shows what
    // the game would have seen at the call.
    simulator_->Record({"Show", placementId, {{"ready", IsReady(placementId) ? "true" : "false"}}});
    if (simulator_->IsStopped()) {
        return;
    }
    if (!state_->initialized) {
        FailShow(placementId, listener, ShowError::NotInitialized, "Orvan Ads is not initialized");
        return;
    }
    if (state_->showing) {
        FailShow(placementId, listener, ShowError::AlreadyShowing, "An ad is already showing");
        return;
    }
    if (!IsReady(placementId)) {
        FailShow(placementId, listener, ShowError::NotReady,
                 fmt::format("Placement {} is not ready", placementId));
        return;
    }
    const AdProfile& profile = settings_.Placement(placementId);
    // Removed before the scripted failure is tested, so a show that fails in the player uses up
    // the ad too and the placement must be loaded again. The refusals above leave it loaded.
    state_->loadedPlacements.erase(placementId);  // shown once
    if (profile.FailsShow(simulator_->NextAttempt("placement." + placementId + ".show"))) {
        FailShow(placementId, listener, ShowError::VideoPlayerError, profile.errorMessage);
        return;
    }
    // Set at once rather than with the start event, so a second Show straight after this one gets
    // AlreadyShowing.
    state_->showing = true;
    simulator_->SubmitEvent(0.0, [placementId, listener] {
        if (ShowListener* target = listener.Get()) {
            target->OnOrvanAdsShowStart(placementId);
        }
    });
    // Common end of both paths below. It clears showing before calling the listener, so the
    // listener may show another loaded placement from its callback.
    auto complete = [state = state_, placementId, listener](ShowCompletionState completion) {
        state->showing = false;
        if (ShowListener* target = listener.Get()) {
            target->OnOrvanAdsShowComplete(placementId, completion);
        }
    };
    // With a presenter the player decides the ending; profile.showMs and profile.completion matter
    // only on the headless path below.
    if (AdPresenter* presenter = simulator_->Presenter()) {
        // Watched to the end of the countdown: completed; closed before: skipped.
        auto watched = std::make_shared<bool>(false);
        std::shared_ptr<SdkSimulator> simulator = simulator_;
        presenter->ShowFullScreen(
            {"Orvan Ads", fmt::format("Placement \"{}\"", placementId), true},
            [watched] { *watched = true; },
            [simulator, watched, complete] {
                // Read at closing time, when the countdown callback has either set the shared flag
                // or not.
                const ShowCompletionState state =
                    *watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
                simulator->SubmitEvent(0.0, [complete, state] { complete(state); });
            });
        return;
    }
    const double showSeconds = profile.showMs / 1000.0;
    const ShowCompletionState completion = CompletionOf(profile.completion);
    // Up until its time is over, unless the back key closes it first: skipped.
    std::shared_ptr<SdkSimulator> simulator = simulator_;
    std::shared_ptr<HeadlessShows> shows = simulator_->Shows();
    const uint64_t show = shows->Begin([simulator, complete] {
        simulator->SubmitEvent(0.0, [complete] { complete(ShowCompletionState::Skipped); });
    });
    simulator_->SubmitEvent(showSeconds, [shows, show, complete, completion] {
        // Both the timer and an early close could finish this show. The result of End decides
        // whether the timer still reports, so that a show closed early as Skipped is not completed
        // a second time.
        if (shows->End(show)) {
            complete(completion);
        }
    });
}

void OrvanAds::SetMetaData(const MetaData& metaData) {
    SdkCall call{"SetMetaData", metaData.Category(), {}};
    for (const auto& [key, value] : metaData.Entries()) {
        call.details[key] = value;
    }
    simulator_->Record(std::move(call));
}

bool OrvanAds::IsReady(std::string_view placementId) const {
    // The set compares with std::less<>, so the string_view is looked up without building a
    // std::string.
    return state_->loadedPlacements.contains(placementId);
}

const std::vector<SdkCall>& OrvanAds::Calls() const {
    return simulator_->Calls();
}

// Reports through an event, so the listener is not called from inside Show. It leaves showing
// alone: a refusal with AlreadyShowing must not end the ad that is up.
void OrvanAds::FailShow(const std::string& placementId, ListenerRef<ShowListener> listener,
                        ShowError error, std::string message) {
    simulator_->SubmitEvent(0.0, [placementId, listener, error, message = std::move(message)] {
        if (ShowListener* target = listener.Get()) {
            target->OnOrvanAdsShowFailure(placementId, error, message);
        }
    });
}

}  // namespace platform::orvan
