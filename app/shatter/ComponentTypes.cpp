/*
 * Fills one type registry with the component types of the engine's render, UI and input modules,
 * then with those of the game.
 */
#include "app/shatter/ComponentTypes.h"

#include "engine/input/InputComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"

namespace shatter {

void RegisterAllComponents(engine::TypeRegistry& types) {
    engine::RegisterRenderComponents(types);
    engine::RegisterUiComponents(types);
    engine::RegisterInputComponents(types);
    game::RegisterGameComponents(types);
}

}  // namespace shatter
