/*
 * Takes the capture when the component is enabled; without an InputSystem service it holds
 * nothing.
 */
#include "engine/input/InputModal.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace engine {

void InputModal::OnEnable() {
    if (InputSystem* input = World().Service<InputSystem>()) {
        capture_ = input->Capture(InputCapture::Scope::LeaveBackKey);
    }
}

}  // namespace engine
