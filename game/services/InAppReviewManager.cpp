/*
 * Drives the store's review flow in two steps, an asynchronous request and then a launch from its
 * callback. Instance() hands callers the one registered component and makes it on demand, while
 * OnCreate() does the registering for template copies and scene-placed ones alike.
 */
#include "game/services/InAppReviewManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/review/ReviewService.h"

namespace game {

engine::WeakRef<InAppReviewManager> InAppReviewManager::instance_;

void InAppReviewManager::Reflect(engine::TypeBuilder<InAppReviewManager>& t) {
    t.Field("isEnable", &InAppReviewManager::isEnable);
    t.Operation("InAppReview", &InAppReviewManager::InAppReview);
}

InAppReviewManager* InAppReviewManager::Instance(engine::World& world) {
    if (!instance_) {
        // The copy's OnCreate registers it before Instantiate returns.
        engine::GameObject* copy = world.Instantiate("InAppReviewManager", engine::Vec3(0.0f),
                                                     glm::identity<engine::Quat>());
        engine::Log::Info("instance created********");
        if (copy) {
            world.DontDestroyOnLoad(*copy);
        }
    }
    // Read from the registration, not from the copy, so the result is null when Instantiate gave
    // nothing.
    return instance_.Get();
}

void InAppReviewManager::OnCreate() {
    // A duplicate returns before it touches instance_, so the first manager stays registered.
    if (instance_) {
        World().Destroy(Owner());
        return;
    }
    instance_.Reset(this);
    World().DontDestroyOnLoad(Owner());
}

void InAppReviewManager::InAppReview() {
    if (!isEnable) {
        return;
    }
    platform::ReviewService* store = World().Service<platform::ReviewService>();
    if (store == nullptr) {
        return;
    }
    // The pending request keeps the client alive; the launch runs on the same client.
    std::shared_ptr<platform::ReviewClient> client = store->CreateClient();
    // The launch has to wait for this callback because it needs the info that the request
    // delivers.
    client->RequestReviewFlow([client](platform::ReviewErrorCode error, platform::ReviewInfo info) {
        if (error != platform::ReviewErrorCode::NoError) {
            return;
        }
        client->LaunchReviewFlow(info);
    });
}

}  // namespace game
