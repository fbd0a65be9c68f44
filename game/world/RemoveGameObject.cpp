/*
 * Schedules its owner's destruction once, at start, so a later change to lifeTime has no effect.
 */
#include "game/world/RemoveGameObject.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

void RemoveGameObject::Reflect(engine::TypeBuilder<RemoveGameObject>& t) {
    t.Field("lifeTime", &RemoveGameObject::lifeTime);
}

void RemoveGameObject::OnStart() {
    // NaN and both infinities are refused here, so Destroy receives a finite delay.
    if (!std::isfinite(lifeTime)) {
        engine::Log::ErrorF("{}: RemoveGameObject: field \"lifeTime\" is not a number; using 0",
                            Owner().Path());
        lifeTime = 0.0f;
    }
    World().Destroy(Owner(), lifeTime);
}

}  // namespace game
