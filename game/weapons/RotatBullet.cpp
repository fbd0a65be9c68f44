/*
 * Applies a fixed turn without delta time, so spin speed follows the frame rate.
 */
#include "game/weapons/RotatBullet.h"

#include "engine/scene/Transform.h"

namespace game {

void RotatBullet::OnFrame() {
    Xform().Rotate(engine::Vec3(0.0f, 0.0f, kDegreesPerFrame));
}

}  // namespace game
