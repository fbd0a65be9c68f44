#pragma once
// The F1 overlay of a desktop run, drawn with Dear ImGui over the finished frame: the tree
// of every loaded object (persistent ones too) with its active state, the selected object's
// transform and components with their reflected fields (plain values editable in place),
// and the frame's length, recent history, stretches and draw calls. While it is shown, a
// press over its windows, and keys pressed with the mouse over them or while one of its
// fields is typed in, stay with it and never reach the game; F1 is its own, Escape always
// the game's. Owned by the World as a subsystem; main thread.

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/inspector/ComponentFields.h"
#include "engine/inspector/FrameHistory.h"
#include "engine/inspector/InspectorTree.h"
#include "engine/loop/Subsystem.h"

union SDL_Event;
struct ImGuiContext;
struct ImGuiTextFilter;

namespace engine {

class Component;
class DesktopRuntime;
class GameObject;
class World;

class Inspector final : public Subsystem {
public:
    /// Adds a hidden inspector to the world, hooked into the desktop's window events and its
    /// render system (attach the renderer first). The desktop must outlive the world. On an
    /// OpenGL ES context there is none (Debian's ImGui draws with desktop GL only): null,
    /// with one log line.
    static Inspector* Install(World& world, DesktopRuntime& desktop);

    Inspector(World& world, DesktopRuntime& desktop);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    /// The object whose components are listed; null: none.
    GameObject* Selected() const { return selected_.Get(); }

    /// The tree as last drawn.
    const InspectorTree& Tree() const { return tree_; }
    /// Whether a pointer at this window position (points) is over one of the overlay's
    /// windows as last drawn.
    bool IsOverOverlay(Vec2 windowPoint) const;

    void OnFrameEnd() override;

private:
    struct Box {
        Vec2 min;
        Vec2 max;
    };
    static constexpr int kKeySlots = 512;  // SDL's scancode count

    bool Filter(const SDL_Event& event);
    bool KeepsFinger(int64_t fingerId, bool release);
    void Draw();
    void RememberWindow();
    void DrawObjects();
    void DrawSelected();
    void DrawComponent(Component& component);
    void DrawTimings();

    World& world_;
    DesktopRuntime& desktop_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImGuiTextFilter> filter_;  // the tree's name filter
    bool visible_ = false;
    WeakRef<GameObject> selected_;
    InspectorTree tree_;
    ComponentFields fields_;
    FrameHistory history_;
    std::vector<Box> windows_;  // window points, as last drawn
    Vec2 pointer_{-1.0f};       // the mouse, window points
    uint32_t heldButtons_ = 0;  // mouse buttons whose press the overlay took
    std::vector<int64_t> heldFingers_;
    std::bitset<kKeySlots> heldKeys_;  // keys whose press the overlay took
    int overlayDrawCalls_ = 0;
};

}  // namespace engine
