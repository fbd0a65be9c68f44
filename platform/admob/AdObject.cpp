/*
 * Runs the load and show sequences shared by the ad formats against the SDK simulator. A load is
 * submitted under a new generation number, and its accepted result reaches the subclass through
 * OnLoadFinished. A show that goes ahead spends the loaded state, queues the opening events, then
 * leaves the ending to the presenter or to a timed headless show. Queued callbacks hold a shared
 * pointer to the ad and check destroyed_ before delivering, so the ad must already be owned by a
 * shared_ptr when it loads or shows.
 */
#include "platform/admob/AdObject.h"

#include "platform/sim/HeadlessShows.h"
#include "platform/sim/SdkSimulator.h"

namespace platform::admob {
AdObject::AdObject(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                   std::string format, std::string unitId)
    : simulator_(std::move(simulator)),
      profile_(profile),
      format_(std::move(format)),
      unitId_(std::move(unitId)),
      id_(SdkSimulator::NewViewId()) {}

void AdObject::StartLoad(const AdRequest& request, SdkCall call) {
    for (const auto& [adapter, extras] : request.AllExtras()) {
        for (const auto& [key, value] : extras) {
            // AdMob's own extras keep their bare key, such as npa; key x for an adapter named foo
            // is stored as foo/x, so adapters do not overwrite each other.
            call.details[adapter == AdRequest::kAdmobAdapter ? key : adapter + "/" + key] = value;
        }
    }
    simulator_->Record(std::move(call));
    // The call is recorded even when refused here, but it uses up no attempt number and brings no
    // result.
    if (destroyed_ || simulator_->IsStopped()) {
        return;
    }
    loaded_ = false;
    // If a second load starts while the first is pending, the counter moves from 1 to 2, and the
    // result that captured 1 no longer matches.
    const uint64_t generation = ++loadGeneration_;
    const int attempt = simulator_->NextAttempt(format_ + ".load");
    // An empty unit id never reaches the network: the SDK refuses it, as a real one does.
    const bool invalid = unitId_.empty();
    // An empty unit id takes precedence over a scripted failure, though the attempt has been
    // counted either way.
    const bool scripted = !invalid && profile_.FailsLoad(attempt);
    simulator_->SubmitLoad(profile_, invalid || scripted,
                           [self = shared_from_this(), generation, invalid, scripted](bool filled) {
                               if (self->destroyed_ || generation != self->loadGeneration_) {
                                   return;  // destroyed, or a newer load took over
                               }
                               self->loaded_ = filled;
                               if (filled) {
                                   self->OnLoadFinished(nullptr);
                                   return;
                               }
                               AdError error;
                               if (invalid) {
                                   error.code = AdError::kInvalidRequest;
                                   error.message = "Invalid request: the ad unit id is empty.";
                               } else if (scripted) {
                                   error.code = AdError::kInternalError;
                                   error.message = self->profile_.errorMessage;
                               } else {
                                   // Neither cause decided beforehand applies, so the simulator
                                   // itself returned the load unfilled.
                                   error.code = AdError::kNoFill;
                                   error.message = "No fill.";
                               }
                               // The error is a local, so an override that needs it later must
                               // copy it.
                               self->OnLoadFinished(&error);
                           });
}

void AdObject::StartShow(const FullScreenAdView& view, SdkCall call, ShowEvents events) {
    // Read before the show changes the state, so the record tells whether the ad was ready when
    // asked.
    call.details["loaded"] = IsLoaded() ? "true" : "false";
    simulator_->Record(std::move(call));
    if (destroyed_ || simulator_->IsStopped()) {
        return;
    }
    const int attempt = simulator_->NextAttempt(format_ + ".show");
    if (!IsLoaded() || profile_.FailsShow(attempt)) {
        if (events.failed) {
            AdError error;
            // IsLoaded() must be read before loaded_ is cleared below; otherwise a scripted
            // failure would be reported as kAdNotReady.
            error.code = IsLoaded() ? AdError::kInternalError : AdError::kAdNotReady;
            error.message = IsLoaded() ? profile_.errorMessage : "The ad is not ready to show.";
            loaded_ = false;
            Schedule(0.0, [failed = std::move(events.failed), error] { failed(error); });
        }
        return;
    }
    // Cleared before any event is queued, so a handler that calls show again without a new load
    // gets the not-ready failure.
    loaded_ = false;  // shown once
    Schedule(0.0, std::move(events.opened));
    Schedule(0.0, std::move(events.impression));
    // A profile with paidMicros of 0 produces no paid event at all.
    if (events.paid && profile_.paidMicros > 0) {
        Schedule(0.0,
                 [paid = std::move(events.paid),
                  value = AdValue{profile_.paidCurrency, profile_.paidMicros}] { paid(value); });
    }
    if (AdPresenter* presenter = simulator_->Presenter()) {
        // The player decides: the reward when the countdown ends, the close on the button.
        auto self = shared_from_this();
        presenter->ShowFullScreen(
            view,
            [self, reward = std::move(events.reward)]() mutable {
                self->Schedule(0.0, std::move(reward));
            },
            [self, closed = std::move(events.closed)]() mutable {
                self->Schedule(0.0, std::move(closed));
            });
        return;
    }
    // A showMs of 1500 keeps the ad up for 1.5 seconds.
    const double showSeconds = profile_.showMs / 1000.0;
    // Up until its time is over, unless the back key closes it first (then without reward).
    auto closed = std::make_shared<std::function<void()>>(std::move(events.closed));
    auto self = shared_from_this();
    std::shared_ptr<HeadlessShows> shows = simulator_->Shows();
    // The close handler sits in a shared pointer because either the early close or the timer below
    // may be the one to deliver it.
    const uint64_t show = shows->Begin([self, closed] { self->Schedule(0.0, std::move(*closed)); });
    simulator_->SubmitEvent(showSeconds,
                            [self, shows, show, reward = std::move(events.reward), closed] {
                                // Ending the show here fails if it was already closed early, which
                                // keeps the timer from granting a reward or closing twice.
                                if (!shows->End(show) || self->destroyed_) {
                                    return;
                                }
                                if (reward) {
                                    reward();
                                }
                                if (*closed) {
                                    (*closed)();
                                }
                            });
}

void AdObject::MarkDestroyed() {
    destroyed_ = true;
    loaded_ = false;
}

void AdObject::Schedule(double delaySeconds, std::function<void()> event) {
    // Lets StartShow pass along events the caller left unset.
    if (!event) {
        return;
    }
    simulator_->SubmitEvent(delaySeconds, [self = shared_from_this(), event = std::move(event)] {
        // Tested at delivery rather than when queued, so destroying the ad during the delay still
        // drops the event.
        if (!self->destroyed_) {
            event();
        }
    });
}

}  // namespace platform::admob
