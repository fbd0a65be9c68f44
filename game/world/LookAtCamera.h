#pragma once
// Keeps a flat effect or sign facing the main camera. It mirrors its object along the local x
// axis at start, so art drawn for a viewer behind it reads the right way round once turned to
// face the camera. Owned by its object.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class LookAtCamera final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LookAtCamera";
    static void Reflect(engine::TypeBuilder<LookAtCamera>&) {}

    void OnStart() override;
    /// After the frame, so the camera's own turn of this frame is already in.
    void OnLateFrame() override;
};

}  // namespace game
