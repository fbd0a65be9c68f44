#pragma once
// Removes its own object a set time after it starts: effect copies, wrecks and debris clean
// themselves up with it. Owned by its object.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class RemoveGameObject final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RemoveGameObject";
    static void Reflect(engine::TypeBuilder<RemoveGameObject>& t);

    /// Seconds of game time from the start until the object is destroyed; 0 or less removes
    /// it at the end of the starting frame.
    float lifeTime = 0.0f;

    void OnStart() override;
};

}  // namespace game
