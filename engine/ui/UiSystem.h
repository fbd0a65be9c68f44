#pragma once
// The retained UI of one world: lays out the widgets of every live canvas on the screen,
// routes pointer presses to the front-most widget under them (so UI is hit before whatever
// lies behind it, such as the swipe area) and builds the frame's UI draw list for the
// renderer. Added to the world as a subsystem; publishes itself as the world service
// UiSystem, through which canvases register as they go live. Main thread.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/loop/Subsystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class World;

class UiSystem final : public Subsystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The screen laid out on: the world's Screen service, else the fallback size.
    Vec2 ScreenSize() const;
    /// Size used while the world publishes no Screen (headless runs); 1920×1080 by default.
    void SetFallbackScreenSize(Vec2 pixels) { fallbackScreen_ = pixels; }

    /// Called by Canvas as it becomes live and stops being so.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// Lays out every live widget now. Also runs at every render, so pointer presses are
    /// tested against what the player saw.
    void UpdateLayout();

    /// From now on every render also paints the UI into the draw list, published as the world
    /// service UiDrawList for the renderer. Headless runs leave it off and need no font.
    void EnableDrawing(UiFontFiles fonts = {});
    /// The quads of the last render (empty unless drawing).
    const UiDrawList& DrawList() const { return drawList_; }

    // ---- pointers, in screen pixels (the input system forwards platform events here) ----
    /// A press: sent to the front-most widget under it that takes pointers. Returns true when
    /// a widget took it or a raycast-target image stopped it, false when it reached no UI.
    bool PointerDown(int pointerId, Vec2 position);
    /// Drags the widget the pointer went down on, if any.
    void PointerMove(int pointerId, Vec2 position);
    /// Releases it; returns true when the pointer had gone down on UI.
    bool PointerUp(int pointerId, Vec2 position);
    /// Releases every held pointer as outside its widget (focus lost, scene change).
    void CancelPointers();
    /// The component that a press at this position would reach: a pointer handler or a
    /// blocking image; null when the position reaches no UI.
    Component* WidgetAt(Vec2 position);

    void OnRender() override;

private:
    struct Transform2 {  // screen = offset + scale * local
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
        Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    };
    struct Hit {
        UiBox box;    // the widget's whole box, as its handler measures it
        UiBox reach;  // the part of it that presses reach: the box cut by the masks above
        float screenScale;
        WeakRef<Component> target;
        PointerHandler* handler;  // null: an image that only stops presses
    };
    struct Capture {
        int pointerId = -1;
        WeakRef<Component> target;
        PointerHandler* handler = nullptr;
        UiBox box;
        float screenScale = 1.0f;
        Vec2 last{0.0f};
    };
    static constexpr size_t kMaxPointers = 10;

    void SortCanvases();
    void Layout(bool paint);
    void LayoutCanvas(Canvas& canvas, bool paint);
    /// clip: the screen box the masks above the object leave it (UiBox::Everything() if none).
    void LayoutObject(GameObject& object, const UiBox& parentLocal, const Transform2& xform,
                      const UiBox& clip, float alpha, float canvasScale, bool paint);
    void EnsureLayout();
    const Hit* HitAt(Vec2 position) const;
    Capture* FindCapture(int pointerId);
    PointerEvent EventFor(const Capture& capture, Vec2 position);

    World& world_;
    Vec2 fallbackScreen_{1920.0f, 1080.0f};
    std::vector<WeakRef<Canvas>> canvases_;
    std::vector<Hit> hits_;  // draw order: back to front
    std::array<Capture, kMaxPointers> captures_{};
    Vec2 laidOutScreen_{-1.0f};
    UiDrawList drawList_;
    std::unique_ptr<UiPainter> painter_;  // after drawList_: it unregisters its texture there
};

}  // namespace engine
