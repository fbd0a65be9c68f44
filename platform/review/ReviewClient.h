#pragma once
// One client of the store's review service, made for one review prompt: request the flow,
// then launch it with the ticket the request returned. Completions run on the main thread;
// a pending operation keeps its client alive until its completion has run, so the caller
// may drop its own reference at once. Made by ReviewService::CreateClient.

#include <functional>
#include <memory>

#include "platform/review/ReviewErrorCode.h"
#include "platform/review/ReviewInfo.h"

namespace platform {

class ReviewService;

class ReviewClient : public std::enable_shared_from_this<ReviewClient> {
public:
    using RequestCallback = std::function<void(ReviewErrorCode, ReviewInfo)>;
    using LaunchCallback = std::function<void(ReviewErrorCode)>;

    /// service must outlive every operation of this client.
    explicit ReviewClient(ReviewService& service) : service_(service) {}

    /// Asks for the review flow; `done` gets an error code and, on NoError, the ticket.
    void RequestReviewFlow(RequestCallback done);
    /// Launches the flow for a ticket of a successful request; the store alone decides
    /// whether the player sees a card. `done` (optional) gets the launch's error code.
    void LaunchReviewFlow(ReviewInfo info, LaunchCallback done = {});

private:
    ReviewService& service_;
};

}  // namespace platform
