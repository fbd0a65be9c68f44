#include "game/weapons/CrosshairFeedback.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/weapons/GunController.h"
#include "game/world/BottleExplosion.h"

namespace game {

void CrosshairFeedback::Reflect(engine::TypeBuilder<CrosshairFeedback>& t) {
    t.Field("color", &CrosshairFeedback::color);
    t.Field("onBottleColor", &CrosshairFeedback::onBottleColor);
    t.Field("spread", &CrosshairFeedback::spread);
    t.Field("spreadSeconds", &CrosshairFeedback::spreadSeconds);
    t.Field("markerSeconds", &CrosshairFeedback::markerSeconds);
    t.Field("hitMarker", &CrosshairFeedback::hitMarker);
}

void CrosshairFeedback::OnStart() {
    if (const auto* rect = GetComponent<engine::UiRect>()) {
        restSize_ = rect->size;
    }
    // The counter may already be above 0 at start; taking it over keeps old hits from showing the
    // marker.
    lastHits_ = Constants::targetHitCounter;
    if (engine::UiImage* marker = hitMarker.Get()) {
        marker->Owner().SetActive(false);
    }
}

bool CrosshairFeedback::AimOnBottle() const {
    const engine::Camera* camera = engine::Camera::Main(World());
    if (!camera) {
        return false;
    }
    // The very ray a shot is cast along.
    const engine::Transform& view = camera->Owner().Xform();
    const auto hit =
        World().Require<engine::PhysicsWorld>().RayCast(view.Position(), view.Forward());
    const auto* bottle =
        hit && hit->object ? hit->object->GetComponent<BottleExplosion>() : nullptr;
    return bottle && !bottle->IsBroken();
}

void CrosshairFeedback::OnFrame() {
    const float dt = World().Time().DeltaTime();
    onBottle_ = AimOnBottle();
    if (auto* image = GetComponent<engine::UiImage>()) {
        image->SetColor(onBottle_ ? onBottleColor : color);
    }

    // A round gone from the magazine is a shot.
    // The gun in play, looked for again only once it stops being live (a rig swap).
    if (!gun_ || !gun_->IsLive()) {
        gun_.Reset(World().FindFirstActive<GunController>());
    }
    const GunController* gun = gun_.Get();
    // -1 stands for no gun, so the first frame with a gun is not taken for a shot.
    const int ammo = gun ? gun->CurrentAmmo() : -1;
    if (gun && lastAmmo_ >= 0 && ammo < lastAmmo_) {
        spreadLeft_ = 1.0f;
    } else if (spreadSeconds > 0.0f) {
        // With spreadSeconds 0.15, a frame of 0.03 seconds takes off 0.2, so the spread is gone
        // after about five frames.
        spreadLeft_ = std::max(0.0f, spreadLeft_ - dt / spreadSeconds);
    } else {
        spreadLeft_ = 0.0f;
    }
    lastAmmo_ = ammo;
    if (auto* rect = GetComponent<engine::UiRect>()) {
        // Scaled from the resting size, so spreads never add up: spread 1.5 with half of it left
        // gives 1.25 times that size.
        rect->size = restSize_ * (1.0f + (spread - 1.0f) * spreadLeft_);
    }

    // A bottle counted since the last frame is a hit.
    if (Constants::targetHitCounter > lastHits_) {
        markerLeft_ = markerSeconds;
    } else {
        markerLeft_ = std::max(0.0f, markerLeft_ - dt);
    }
    lastHits_ = Constants::targetHitCounter;
    if (engine::UiImage* marker = hitMarker.Get()) {
        marker->Owner().SetActive(markerLeft_ > 0.0f);
    }
}

}  // namespace game
