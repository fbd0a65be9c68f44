/*
 * Makes the ten UI component classes known to the registry it is given, one Register call per
 * class. A new UI component needs its include and its own line in this function to be registered
 * along with the others.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopAnimation.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRow.h"

namespace engine {

void RegisterUiComponents(TypeRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<UiRect>();
    registry.Register<Label>();
    registry.Register<UiImage>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<Toggle>();
    registry.Register<PopAnimation>();
    registry.Register<RectMask>();
    registry.Register<UiRow>();
}

}  // namespace engine
