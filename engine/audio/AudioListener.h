#pragma once
// Marks the object the player hears from (the view camera): while enabled, the AudioEngine
// places the output's listener at this object's position and facing.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class AudioListener final : public Component {
public:
    static constexpr const char* kTypeName = "AudioListener";

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
