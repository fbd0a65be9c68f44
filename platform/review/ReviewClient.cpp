/*
 * Forwards both steps to the service with shared_from_this(), which requires that a shared_ptr
 * already owns the client.
 */
#include "platform/review/ReviewClient.h"

#include "platform/review/ReviewService.h"

namespace platform {

void ReviewClient::RequestReviewFlow(RequestCallback done) {
    service_.Request(shared_from_this(), std::move(done));
}

void ReviewClient::LaunchReviewFlow(ReviewInfo info, LaunchCallback done) {
    service_.Launch(shared_from_this(), info, std::move(done));
}

}  // namespace platform
