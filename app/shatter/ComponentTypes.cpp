#include "app/shatter/ComponentTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"

namespace shatter {

void RegisterAllComponents(engine::TypeRegistry& types) {
    engine::RegisterUiComponents(types);
    game::RegisterGameComponents(types);
}

}  // namespace shatter
