#pragma once
// Stand-in for the store's in-app review service: hands out clients, answers their requests
// and launches with the error codes the "review" simulation section scripts, and shows the
// review card (at most once per quota window) when a launch succeeds. Created by the app
// (or a test) and published as a world service; components find it through
// world.Service<platform::ReviewService>(). Main thread only.

#include <memory>
#include <optional>

#include "platform/review/ReviewCard.h"
#include "platform/review/ReviewClient.h"
#include "platform/review/ReviewSimConfig.h"

namespace engine {
class World;
}

namespace platform {

class SdkSimulator;

class ReviewService {
public:
    /// world (where the card is shown) and simulator must outlive this object.
    ReviewService(engine::World& world, SdkSimulator& simulator, ReviewSimConfig config = {});

    /// A new client; shared, so its pending operations can keep it alive.
    std::shared_ptr<ReviewClient> CreateClient();

    /// What the store has been asked so far (for tests and the inspector).
    int ClientsCreated() const { return clientsCreated_; }
    int Requests() const { return requests_; }
    int Launches() const { return launches_; }
    int CardsShown() const { return cardsShown_; }
    ReviewCard& Card() { return card_; }

private:
    friend class ReviewClient;

    void Request(std::shared_ptr<ReviewClient> client, ReviewClient::RequestCallback done);
    void Launch(std::shared_ptr<ReviewClient> client, ReviewInfo info,
                ReviewClient::LaunchCallback done);
    /// The scripted code of the index-th operation: entries in order, the last one repeating.
    static ReviewErrorCode ScriptedCode(const std::vector<ReviewErrorCode>& script, int index);
    bool QuotaAllowsCard(double now) const;
    /// Completions take the simulated SDK thread's road to the main thread, latency later.
    void Deliver(std::function<void()> completion);

    SdkSimulator& simulator_;
    ReviewSimConfig config_;
    ReviewCard card_;
    int clientsCreated_ = 0;
    int requests_ = 0;
    int launches_ = 0;
    int cardsShown_ = 0;
    uint64_t nextTicket_ = 1;
    std::optional<double> lastCardTime_;  // real time of the last card shown
};

}  // namespace platform
