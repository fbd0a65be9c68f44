#include "engine/render/FieldError.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void LogFieldError(const Component& component, std::string_view field, std::string_view message) {
    // Components resolve their data as their object goes live, which for scene objects is
    // while their scene is being loaded: that scene is already the active one.
    const std::string& scene = component.World().Scenes().ActiveSceneName();
    Log::ErrorF("{}: {}: {} field \"{}\": {}",
                scene.empty() ? std::string("(no scene)") : "scenes/" + scene + ".json",
                component.Owner().Path(), component.TypeName(), field, message);
}

}  // namespace engine
