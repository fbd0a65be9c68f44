#pragma once
// Polls input once per frame, at the start (phase 1): takes the events the platform backend
// delivered since the last frame, in order, and an input script's actions for this frame,
// and turns them into the two sources the game reads: the platform Input and the on-screen
// Controls. Pointer presses go to the UI first (UiSystem), so a press on a button or on the
// fire button never reaches the swipe area behind it; the platform Input sees every press.
// Added to the world as a subsystem after the window's (whose pump delivers the events);
// publishes the services InputSystem, InputEvents, Input and Controls. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/loop/Subsystem.h"

namespace engine {

class UiSystem;
class World;

class InputSystem final : public Subsystem, public InputEvents {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    engine::Input& Platform() { return input_; }

    /// Takes a hold on the game's input (see InputCapture); holds nest.
    [[nodiscard]] InputCapture Capture(InputCapture::Scope scope = InputCapture::Scope::Everything);
    bool IsCaptured() const { return captures_ > 0; }

    /// Plays a script from the next frame on (its frame 0), replacing any script playing.
    void Play(InputScript script);
    /// The script playing, to add actions to as it goes (the bot); null when none.
    InputScript* Script() { return script_ ? &*script_ : nullptr; }
    /// The script frame the next poll plays.
    int64_t ScriptFrame() const { return scriptFrame_; }
    bool IsScriptFinished() const;

    /// Records every input applied from the next frame on (its frame 0) as a script that
    /// plays it back: platform events and played script actions alike (ToJson gives its file);
    /// a replay also needs the same seed and screen size.
    void StartRecording();
    /// What has been recorded so far; null when not recording.
    const InputScript* Recording() const { return recording_ ? &*recording_ : nullptr; }

    // ---- InputEvents: queued until the next poll ----
    void PointerDown(int pointerId, Vec2 position, MouseButton button) override;
    void PointerMove(int pointerId, Vec2 position) override;
    void PointerUp(int pointerId, Vec2 position, MouseButton button) override;
    void KeyDown(Key key) override;
    void KeyUp(Key key) override;
    void FocusLost() override;

    void OnFrameBegin() override;

private:
    friend class InputCapture;
    void ReleaseCapture(InputCapture::Scope scope);

    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost };
    struct Event {
        EventKind kind;
        int pointer = 0;
        Vec2 position{0.0f};
        MouseButton button = MouseButton::Left;
        Key key = Key::Space;
    };
    static constexpr size_t kMaxQueuedEvents = 4096;  // a stalled frame drops the surplus

    static Event KeyEvent(EventKind kind, Key key) { return {kind, 0, {}, {}, key}; }
    void Queue(const Event& e);
    void Apply(const Event& e);
    void PlayScriptFrame();
    void Record(const Event& e);

    World& world_;
    engine::Input input_;
    engine::Controls controls_;
    std::vector<Event> events_;
    std::optional<InputScript> script_;
    size_t nextAction_ = 0;
    int64_t scriptFrame_ = 0;
    std::optional<InputScript> recording_;
    int64_t recordFrame_ = 0;
    int captures_ = 0;
    int backKeyCaptures_ = 0;  // of captures_, those with Scope::Everything
    // What captures point at: it goes with the system, so a capture outliving it is inert.
    std::shared_ptr<InputSystem> self_{this, [](InputSystem*) {}};
};

}  // namespace engine
