#pragma once
// Cuts what its widget's children draw to the widget's own box, and lets presses reach them
// only inside it: a scrolling list or a sliding panel stays within its frame. Masks nest
// (each cuts to the overlap with the one around it). Laid out and applied by the UiSystem;
// owned by its GameObject.

#include "engine/scene/Component.h"

namespace engine {

class RectMask final : public Component {
public:
    static constexpr const char* kTypeName = "RectMask";  ///< no fields: its UiRect is the mask
};

}  // namespace engine
