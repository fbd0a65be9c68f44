/*
 * Turns its object towards the main camera late in each frame; without a camera the object keeps
 * its last rotation.
 */
#include "game/world/LookAtCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace game {

void LookAtCamera::OnStart() {
    Xform().SetLocalScale({-1.0f, 1.0f, 1.0f});
}

void LookAtCamera::OnLateFrame() {
    if (const engine::Camera* camera = engine::Camera::Main(World())) {
        Xform().LookAt(camera->Xform().Position(), {0.0f, 1.0f, 0.0f});
    }
}

}  // namespace game
