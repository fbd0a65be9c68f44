#pragma once
// On a coin object: every contact by an object on the coin-collecting layer adds coins to the
// level score and the stored balance and shows the cash effect there. One touch that the
// physics reports as several contacts (a body of several colliders) in one step pays once.
// Owned by its object.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class AddRewardCollision final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AddRewardCollision";
    static void Reflect(engine::TypeBuilder<AddRewardCollision>& t);

    /// The layer of the objects that collect coin rewards.
    static constexpr int kCollectorLayer = 10;

    /// Coins added per qualifying contact.
    int coinsToReward = 100;
    /// Effect created at this object at each qualifying contact.
    engine::TemplateRef cashPrefab;

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnReuse() override;

private:
    // Who was paid for in the current physics step (its contacts arrive after it): bodies,
    // or objects without one. Compared only, never followed.
    uint64_t step_ = 0;
    uint64_t paidStep_ = 0;
    std::vector<const void*> paidThisStep_;
};

}  // namespace game
