#pragma once
// Spins the slow-motion bullet's model about its flight axis, 20 degrees a frame whatever the
// time scale, so it keeps turning during a pause. On the bullet model; owned by its object.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class RotatBullet final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RotatBullet";
    static void Reflect(engine::TypeBuilder<RotatBullet>&) {}

    /// Degrees turned per frame about the local forward axis.
    static constexpr float kDegreesPerFrame = 20.0f;

    void OnFrame() override;
};

}  // namespace game
