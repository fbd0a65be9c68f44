#pragma once
// The slow-motion bullet model once the rig lets it go: it flies on, a fixed step per frame,
// to the point it was aimed at on its bottle, following the bottle if it moves and passing
// through whatever stands between, breaks that bottle on arrival and removes itself. On the
// rig's "Bullet" child; owned by its object.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "game/world/BottleExplosion.h"

namespace game {

class BulletFlight final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BulletFlight";
    static void Reflect(engine::TypeBuilder<BulletFlight>& t);

    /// World units per frame; like the glide it counts frames and holds while paused.
    float stepPerFrame = 0.5f;

    /// Starts the flight to `point` on `target` (null: to the point alone).
    void Release(BottleExplosion* target, engine::Vec3 point);

    void OnFrame() override;

private:
    /// Where the aimed point is now: on the bottle, wherever it went.
    engine::Vec3 AimPoint() const;

    engine::WeakRef<BottleExplosion> target_;
    engine::Vec3 localAim_{0.0f};  // the aimed point in the bottle's space
    engine::Vec3 worldAim_{0.0f};  // the aimed point in the world, when the bottle is gone
    bool released_ = false;
};

}  // namespace game
