#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
    events_.reserve(256);
    world_.SetService<InputSystem>(this);
    world_.SetService<InputEvents>(this);
    world_.SetService<engine::Input>(&input_);
    world_.SetService<engine::Controls>(&controls_);
}

InputSystem::~InputSystem() {
    // Withdraws the services only while this system is the published one, so one registered later
    // stays in place.
    if (world_.Service<InputSystem>() == this) {
        world_.SetService<InputSystem>(nullptr);
        world_.SetService<InputEvents>(nullptr);
        world_.SetService<engine::Input>(nullptr);
        world_.SetService<engine::Controls>(nullptr);
    }
}

void InputSystem::Play(InputScript script) {
    script_ = std::move(script);
    // Both counters restart, so the new script begins at its frame 0 whatever was playing.
    nextAction_ = 0;
    scriptFrame_ = 0;
}

// Example: a dialog, then a full-screen ad. captures_ goes 1, 2 and backKeyCaptures_ 0, 1. When
// the ad goes, the game gets the back key again, but the rest stays captured until the dialog goes
// too.
InputCapture InputSystem::Capture(InputCapture::Scope scope) {
    if (captures_++ == 0) {
        input_.SetCaptured(true);
        controls_.SetCaptured(true);
    }
    // The scope test must come first: it keeps a LeaveBackKey capture from being counted.
    if (scope == InputCapture::Scope::Everything && backKeyCaptures_++ == 0) {
        input_.SetBackKeyCaptured(true);
    }
    return InputCapture(self_, scope);
}

// Needs the scope that was given to Capture, or the back key's count would no longer match its
// holders.
void InputSystem::ReleaseCapture(InputCapture::Scope scope) {
    if (scope == InputCapture::Scope::Everything && backKeyCaptures_ > 0 &&
        --backKeyCaptures_ == 0) {
        input_.SetBackKeyCaptured(false);
    }
    if (captures_ > 0 && --captures_ == 0) {
        input_.SetCaptured(false);
        controls_.SetCaptured(false);
    }
}

// True once the last action has been played, and also when there is no script.
bool InputSystem::IsScriptFinished() const {
    return !script_ || nextAction_ >= script_->Actions().size();
}

void InputSystem::StartRecording() {
    // Drops any earlier recording and starts an empty one.
    recording_.emplace();
    recordFrame_ = 0;
}

void InputSystem::Record(const Event& e) {
    InputScript::Action a;
    a.frame = recordFrame_;
    a.pointer = e.pointer;
    a.value = e.position;
    a.mouseButton = e.button;
    a.key = e.key;
    switch (e.kind) {
        case EventKind::PointerDown:
            a.kind = InputScript::Kind::PointerDown;
            break;
        case EventKind::PointerMove:
            a.kind = InputScript::Kind::PointerMove;
            break;
        case EventKind::PointerUp:
            a.kind = InputScript::Kind::PointerUp;
            break;
        case EventKind::KeyDown:
            a.kind = InputScript::Kind::KeyDown;
            break;
        case EventKind::KeyUp:
            a.kind = InputScript::Kind::KeyUp;
            break;
        case EventKind::FocusLost:
            a.kind = InputScript::Kind::FocusLost;
            break;
    }
    recording_->Add(std::move(a));
}

void InputSystem::Queue(const Event& e) {
    if (events_.size() < kMaxQueuedEvents) {
        events_.push_back(e);
    }
}

void InputSystem::PointerDown(int pointerId, Vec2 position, MouseButton button) {
    Queue({EventKind::PointerDown, pointerId, position, button});
}
void InputSystem::PointerMove(int pointerId, Vec2 position) {
    Queue({EventKind::PointerMove, pointerId, position});
}
void InputSystem::PointerUp(int pointerId, Vec2 position, MouseButton button) {
    Queue({EventKind::PointerUp, pointerId, position, button});
}
void InputSystem::KeyDown(Key key) {
    Queue(KeyEvent(EventKind::KeyDown, key));
}
void InputSystem::KeyUp(Key key) {
    Queue(KeyEvent(EventKind::KeyUp, key));
}
void InputSystem::FocusLost() {
    Queue({EventKind::FocusLost});
}

void InputSystem::Apply(const Event& e) {
    if (recording_) {
        Record(e);
    }
    UiSystem* ui = world_.Service<UiSystem>();
    // Only the primary button of a pointer presses UI (a right click never clicks a button).
    const bool presses = e.pointer != kMousePointer || e.button == MouseButton::Left;
    switch (e.kind) {
        case EventKind::PointerDown:
            input_.PointerDown(e.pointer, e.position, e.button);
            if (ui && presses) {
                ui->PointerDown(e.pointer, e.position);
            }
            break;
        case EventKind::PointerMove: {
            const Screen* screen = world_.Service<Screen>();
            const float height = screen ? screen->Height() : (ui ? ui->ScreenSize().y : 0.0f);
            input_.PointerMove(e.pointer, e.position, height);
            if (ui) {
                ui->PointerMove(e.pointer, e.position);
            }
            break;
        }
        case EventKind::PointerUp:
            input_.PointerUp(e.pointer, e.position, e.button);
            if (ui && presses) {
                ui->PointerUp(e.pointer, e.position);
            }
            break;
        case EventKind::KeyDown:
            if (input_.KeyDown(e.key)) {
                controls_.KeyDown(e.key);
            }
            break;
        case EventKind::KeyUp:
            if (input_.KeyUp(e.key)) {
                controls_.KeyUp(e.key);
            }
            break;
        case EventKind::FocusLost:
            if (ui) {
                ui->CancelPointers();
            }
            input_.ReleaseAll();
            controls_.ReleaseAll();
            break;
    }
}

void InputSystem::PlayScriptFrame() {
    if (!script_) {
        return;
    }
    const auto& actions = script_->Actions();
    // Relies on the actions being in frame order. With frames 10, 12, 12, 20, script frame 12
    // plays both 12s and stops at the 20.
    for (; nextAction_ < actions.size() && actions[nextAction_].frame <= scriptFrame_;
         ++nextAction_) {
        const InputScript::Action& a = actions[nextAction_];
        const bool controlsAction =
            a.kind == InputScript::Kind::Press || a.kind == InputScript::Kind::Release ||
            a.kind == InputScript::Kind::Swipe || a.kind == InputScript::Kind::Stick;
        if (recording_ && controlsAction) {  // the others are recorded as they are applied
            InputScript::Action copy = a;
            // Renumbered to the recording's own clock: if recording began between frames with the
            // script at 100, an action of frame 103 is stored as 3.
            copy.frame = recordFrame_;
            recording_->Add(std::move(copy));
        }
        switch (a.kind) {
            case InputScript::Kind::Press:
                controls_.PressButton(a.button);
                break;
            case InputScript::Kind::Release:
                controls_.ReleaseButton(a.button);
                break;
            case InputScript::Kind::Swipe:
                controls_.AddSwipe(a.value);
                break;
            case InputScript::Kind::Stick:
                // Each axis is clamped by itself: (3, 0.5) becomes (1, 0.5).
                controls_.SetStick(glm::clamp(a.value, Vec2(-1.0f), Vec2(1.0f)));
                break;
            case InputScript::Kind::KeyDown:
                // Applied directly, since the queue has been emptied by now and a queued event
                // would wait for the next frame.
                Apply(KeyEvent(EventKind::KeyDown, a.key));
                break;
            case InputScript::Kind::KeyUp:
                Apply(KeyEvent(EventKind::KeyUp, a.key));
                break;
            case InputScript::Kind::PointerDown:
                Apply({EventKind::PointerDown, a.pointer, a.value, a.mouseButton});
                break;
            case InputScript::Kind::PointerMove:
                Apply({EventKind::PointerMove, a.pointer, a.value});
                break;
            case InputScript::Kind::PointerUp:
                Apply({EventKind::PointerUp, a.pointer, a.value, a.mouseButton});
                break;
            case InputScript::Kind::FocusLost:
                Apply({EventKind::FocusLost});
                break;
        }
    }
    ++scriptFrame_;
}

void InputSystem::OnFrameBegin() {
    input_.NewFrame();
    controls_.NewFrame();
    // By index: an event may run game code (a button's operation) that delivers more.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        Apply(e);
    }
    events_.clear();
    PlayScriptFrame();
    controls_.ReadKeys(input_);
    if (recording_) {
        ++recordFrame_;
    }
}

}  // namespace engine
