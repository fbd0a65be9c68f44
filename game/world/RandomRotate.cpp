/*
 * Applies two independent random turns each frame, yaw first and pitch second, so the pitch is
 * about the already yawed right axis.
 */
#include "game/world/RandomRotate.h"

#include "engine/scene/World.h"

namespace game {

void RandomRotate::Reflect(engine::TypeBuilder<RandomRotate>& t) {
    t.Field("range", &RandomRotate::range);
}

void RandomRotate::OnFrame() {
    engine::Random& rng = World().Rng();
    const float yaw = rng.Range(-range, range);
    Xform().Rotate({0.0f, yaw, 0.0f});
    const float pitch = rng.Range(-range, range);
    Xform().Rotate({pitch, 0.0f, 0.0f});
}

}  // namespace game
