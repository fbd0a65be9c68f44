/*
 * Runs a rewarded video by passing load and show requests to AdObject and turning the outcomes
 * into the events the game subscribes to.
 */
#include "platform/admob/RewardedAd.h"

#include "platform/sim/SdkSimulator.h"

namespace platform::admob {

RewardedAd::RewardedAd(std::shared_ptr<SdkSimulator> simulator, const AdProfile& profile,
                       std::string unitId)
    : AdObject(std::move(simulator), profile, "rewarded", std::move(unitId)) {}

void RewardedAd::LoadAd(const AdRequest& request) {
    StartLoad(request, {"LoadRewarded", UnitId(), {}});
}

void RewardedAd::Show() {
    ShowEvents events;
    events.opened = [this] { OnAdOpening.Raise(); };
    // The reward is copied from the profile when Show is called, so the handler raises the values
    // of that moment.
    events.reward = [this, reward = Reward{Profile().rewardType, Profile().rewardAmount}] {
        OnUserEarnedReward.Raise(reward);
    };
    // Closing and earning are separate events; a game should grant only on OnUserEarnedReward.
    events.closed = [this] { OnAdClosed.Raise(); };
    events.failed = [this](const AdError& error) { OnAdFailedToShow.Raise(error); };
    StartShow({"AdMob", "Rewarded video", true}, {"ShowRewarded", UnitId(), {}}, std::move(events));
}

// A null error means the load succeeded.
void RewardedAd::OnLoadFinished(const AdError* error) {
    if (error) {
        OnAdFailedToLoad.Raise(*error);
    } else {
        OnAdLoaded.Raise();
    }
}

}  // namespace platform::admob
