#pragma once
// Marks its object as modal (a dialog, a panel, a loading screen that covers the play): while
// the object is live it holds a capture on the game's input (InputCapture, the back key left
// to the game), so nothing pressed, swiped or typed under it reaches the game, and nothing held
// across it fires when it goes. Its own UI still works: the UI routes pointers as before. One
// per modal root; owned by its GameObject. Main thread.

#include "engine/input/InputCapture.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class InputModal final : public Component {
public:
    static constexpr const char* kTypeName = "InputModal";

    void OnEnable() override;
    void OnDisable() override { capture_.Release(); }

private:
    InputCapture capture_;
};

}  // namespace engine
