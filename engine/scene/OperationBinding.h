#pragma once
// A call of a named operation on a scene object, written in scene data as
// {"target": "Menu/Controller", "operation": "StartPlayButton", "argument": 3}; UI buttons,
// sliders and toggles hold lists of them. Plain data: the UI decides when to call.

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Value.h"

namespace engine {

class GameObject;

struct OperationBinding {
    WeakRef<GameObject> target;  ///< resolved from the object path when the scene is built
    std::string operation;       ///< operation name, as registered by the target's components
    Value argument;              ///< empty when the data gives none
};

}  // namespace engine
