/*
 * Hands the four control and modal component types to the registry passed in, one Register call
 * per type, and keeps no state itself.
 */
#include "engine/input/InputComponents.h"

#include "engine/input/ControlButton.h"
#include "engine/input/ControlStick.h"
#include "engine/input/InputModal.h"
#include "engine/input/SwipeArea.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterInputComponents(TypeRegistry& registry) {
    registry.Register<ControlButton>();
    registry.Register<SwipeArea>();
    registry.Register<ControlStick>();
    registry.Register<InputModal>();
}

}  // namespace engine
