/*
 * Decides each request or launch when it is called, then delivers the code through the simulator
 * after the configured latency. The completion captures the client, which keeps it alive until
 * then.
 */
#include "platform/review/ReviewService.h"

#include <algorithm>

#include "platform/sim/SdkSimulator.h"

namespace platform {

ReviewService::ReviewService(engine::World& world, SdkSimulator& simulator, ReviewSimConfig config)
    : simulator_(simulator), config_(std::move(config)), card_(world) {}

std::shared_ptr<ReviewClient> ReviewService::CreateClient() {
    ++clientsCreated_;
    return std::make_shared<ReviewClient>(*this);
}

ReviewErrorCode ReviewService::ScriptedCode(const std::vector<ReviewErrorCode>& script, int index) {
    // Also keeps size() - 1 below from wrapping around on an empty script.
    if (script.empty()) {
        return ReviewErrorCode::NoError;
    }
    // With two entries, indexes 0, 1 and 5 pick entries 0, 1 and 1.
    return script[std::min(static_cast<size_t>(index), script.size() - 1)];
}

bool ReviewService::QuotaAllowsCard(double now) const {
    // With a window of 60 and a card at 100, 159 is refused and 160 allowed.
    return !lastCardTime_ || now - *lastCardTime_ >= config_.quotaWindowSeconds;
}

void ReviewService::Deliver(std::function<void()> completion) {
    simulator_.SubmitEvent(config_.latencySeconds, std::move(completion));
}

void ReviewService::Request(std::shared_ptr<ReviewClient> client,
                            ReviewClient::RequestCallback done) {
    // The script is consumed here, on the main thread, so the codes follow the call order.
    const ReviewErrorCode code = ScriptedCode(config_.requestErrors, requests_++);
    // Tickets start at 1 and only successes take one, so 0 stays "no ticket".
    const ReviewInfo info{code == ReviewErrorCode::NoError ? nextTicket_++ : 0};
    Deliver([client = std::move(client), done = std::move(done), code, info] {
        if (done) {
            done(code, info);
        }
    });
}

void ReviewService::Launch(std::shared_ptr<ReviewClient> client, ReviewInfo info,
                           ReviewClient::LaunchCallback done) {
    ReviewErrorCode code = ScriptedCode(config_.launchErrors, launches_++);
    // Overrides the script, whose entry is used up all the same.
    if (!info.IsValid()) {
        code = ReviewErrorCode::ErrorLaunchingFlow;
    }
    const double now = simulator_.Now();
    // Like a real store, a launch past the quota succeeds without showing anything.
    if (code == ReviewErrorCode::NoError && config_.showCard && QuotaAllowsCard(now)) {
        // The card appears now, before the completion arrives; only a shown card restarts the
        // quota window.
        card_.Show();
        lastCardTime_ = now;
        ++cardsShown_;
    }
    Deliver([client = std::move(client), done = std::move(done), code] {
        if (done) {
            done(code);
        }
    });
}

}  // namespace platform
