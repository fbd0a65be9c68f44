#include "game/world/AddRewardCollision.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/state/Saturating.h"

namespace game {

void AddRewardCollision::Reflect(engine::TypeBuilder<AddRewardCollision>& t) {
    t.Reusable();
    t.Field("coinsToReward", &AddRewardCollision::coinsToReward);
    t.Field("cashPrefab", &AddRewardCollision::cashPrefab);
}

void AddRewardCollision::OnCreate() {
    paidThisStep_.reserve(4);
}

void AddRewardCollision::OnReuse() {
    step_ = 0;
    paidStep_ = 0;
    paidThisStep_.clear();
}

void AddRewardCollision::OnPhysicsStep() {
    ++step_;
}

void AddRewardCollision::OnCollisionEnter(const engine::Contact& contact) {
    if (!contact.other) {
        return;
    }
    const engine::GameObject& other = *contact.other;
    engine::Log::Debug("layer " + std::to_string(other.Layer()));
    if (other.Layer() != kCollectorLayer) {
        return;
    }
    if (paidStep_ != step_) {
        paidStep_ = step_;
        paidThisStep_.clear();
    }
    // A body of several colliders touches with each of them: it is one touch, keyed by the
    // body (or by the object when the other side has none).
    const void* toucher = &other;
    if (const engine::Collider* collider = contact.otherCollider) {
        if (const engine::RigidBody* body = collider->AttachedBody()) {
            toucher = body;
        }
    }
    if (std::find(paidThisStep_.begin(), paidThisStep_.end(), toucher) != paidThisStep_.end()) {
        return;
    }
    paidThisStep_.push_back(toucher);

    Constants::currentLevelScore = SaturatingAdd(Constants::currentLevelScore, coinsToReward);
    engine::SettingsStore& prefs = Prefs(*this);
    prefs.SetInt(Constants::totalCoins,
                 SaturatingAdd(prefs.GetInt(Constants::totalCoins), coinsToReward));
    if (cashPrefab.IsSet()) {
        World().Instantiate(cashPrefab, Xform().Position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    engine::Log::Debug("level score " + std::to_string(Constants::currentLevelScore));
}

}  // namespace game
