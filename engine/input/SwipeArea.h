#pragma once
// The on-screen swipe area: a UI widget (usually filling the screen, behind every other
// widget) whose drags become the Controls' swipe axes "Mouse X"/"Mouse Y". Presses that land
// on a widget in front of it never reach it. Owned by its GameObject.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class SwipeArea final : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "SwipeArea";

    void OnDisable() override { pointers_ = 0; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;

private:
    int pointers_ = 0;
};

}  // namespace engine
