/*
 * Lays out the live canvases, paints them and routes pointer input to their widgets. OnRender
 * walks the canvases in sort order and their objects depth first, storing screen boxes in each
 * UiRect, collecting a hit list and, with a painter, adding quads in the same walk. Presses search
 * that list from the back, so the widget laid out last wins. A press on a handler takes a capture
 * slot, and later moves and the release go to that handler wherever the pointer is.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRow.h"

namespace engine {

UiSystem::UiSystem(World& world) : world_(world) {
    world_.SetService<UiSystem>(this);
    hits_.reserve(256);
    // Canvases that went live before the system existed registered with nobody.
    std::vector<Canvas*> live;
    for (GameObject* root : world_.Roots()) {
        root->GetComponentsInChildren(live);
    }
    for (Canvas* canvas : live) {
        if (canvas->IsLive()) {
            AddCanvas(*canvas);
        }
    }
}

UiSystem::~UiSystem() {
    // A service is withdrawn only while it is still this system's own, so a replacement registered
    // since stays in place.
    if (world_.Service<UiSystem>() == this) {
        world_.SetService<UiSystem>(nullptr);
    }
    if (world_.Service<UiDrawList>() == &drawList_) {
        world_.SetService<UiDrawList>(nullptr);
    }
}

void UiSystem::EnableDrawing(UiFontFiles fonts) {
    // Later calls do nothing: the first painter and its fonts stay.
    if (!painter_) {
        painter_ = std::make_unique<UiPainter>(drawList_, std::move(fonts));
        world_.SetService<UiDrawList>(&drawList_);
    }
}

Vec2 UiSystem::ScreenSize() const {
    const Screen* screen = world_.Service<Screen>();
    return screen ? screen->Size() : fallbackScreen_;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    const auto same = [&](const WeakRef<Canvas>& c) { return c.Get() == &canvas; };
    if (std::none_of(canvases_.begin(), canvases_.end(), same)) {
        canvases_.emplace_back(canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const WeakRef<Canvas>& c) { return c.Get() == &canvas; });
}

void UiSystem::SortCanvases() {
    // Must come first: the sort below and the loop in Layout dereference these references without
    // a check.
    std::erase_if(canvases_, [](const WeakRef<Canvas>& c) { return !c; });
    // Insertion sort: stable, in place, and the list is short and nearly always sorted.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        for (size_t j = i; j > 0 && canvases_[j]->sortOrder < canvases_[j - 1]->sortOrder; --j) {
            std::swap(canvases_[j], canvases_[j - 1]);
        }
    }
}

void UiSystem::UpdateLayout() {
    Layout(false);
}

void UiSystem::Layout(bool paint) {
    hits_.clear();
    laidOutScreen_ = ScreenSize();
    SortCanvases();
    for (const WeakRef<Canvas>& canvas : canvases_) {
        if (canvas->IsLive()) {
            LayoutCanvas(*canvas, paint);
        }
    }
}

// Reacts to a changed screen size only, so a press after a resize is tested against fresh boxes.
// Other changes show at the next layout.
void UiSystem::EnsureLayout() {
    if (laidOutScreen_ != ScreenSize()) {
        UpdateLayout();
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas, bool paint) {
    const Vec2 screen = laidOutScreen_;
    const float scale = canvas.ScaleFor(screen);
    const UiBox whole{Vec2(0.0f), screen};
    // Starts at the children because LayoutObject turns back at any object carrying a Canvas, this
    // one included.
    for (const engine::Transform* child : canvas.Owner().Xform().Children()) {
        LayoutObject(child->Owner(), whole, Transform2{}, UiBox::Everything(), 1.0f, scale, paint);
    }
}

// Two coordinate sets travel down: local boxes, which ignore transform scales, and xform, which
// carries those scales to the screen. Anchors are worked out in the local boxes, so scaling a
// parent enlarges its children without changing their layout.
void UiSystem::LayoutObject(GameObject& object, const UiBox& parentLocal,
                            const Transform2& parentXform, const UiBox& parentClip,
                            float parentAlpha, float canvasScale, bool paint) {
    if (!object.ActiveInHierarchy() || object.GetComponent<Canvas>()) {
        return;  // hidden, or a nested canvas that lays itself out
    }
    UiBox local = parentLocal;
    Transform2 xform = parentXform;
    float alpha = parentAlpha;
    UiRect* rect = nullptr;
    PointerHandler* handler = nullptr;
    Component* handlerComponent = nullptr;
    bool blocks = false;
    bool masks = false;
    for (const auto& c : object.Components()) {
        if (!c->IsLive()) {
            continue;
        }
        // Each component takes the first branch that fits. A pointer handler that derived from
        // UiImage would count as the handler, not as a blocking image.
        if (auto* r = dynamic_cast<UiRect*>(c.get()); r && !rect) {
            rect = r;
        } else if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && !handler) {
            handler = h;
            handlerComponent = c.get();
        } else if (auto* image = dynamic_cast<UiImage*>(c.get())) {
            blocks = blocks || image->RaycastTarget();
        } else if (dynamic_cast<RectMask*>(c.get())) {
            masks = true;
        } else if (auto* row = dynamic_cast<UiRow*>(c.get())) {
            row->Arrange();  // before its items below are laid out
        }
    }
    if (rect) {
        const Vec2 parentSize = parentLocal.Size();
        const Vec2 anchorMin = parentLocal.min + rect->anchorMin * parentSize;
        const Vec2 anchorMax = parentLocal.min + rect->anchorMax * parentSize;
        // Anchors 0 and 1 in a parent 1000 wide with size -40 at scale 1 give 1000 - 40 = 960.
        // With pivot 0.5 and position 0 the pivot lies at 500, so the widget spans 20..980, a
        // margin of 20 on both sides.
        const Vec2 size = (anchorMax - anchorMin) + rect->size * canvasScale;
        const Vec2 pivotPoint =
            anchorMin + (anchorMax - anchorMin) * rect->pivot + rect->position * canvasScale;
        local.min = pivotPoint - rect->pivot * size;
        local.max = local.min + size;
        // The object's transform scale grows the widget and its children about the pivot.
        const Vec3 s = object.Xform().LocalScale();
        const Vec2 s2(s.x, s.y);
        // Chosen so that the pivot stays put. With an identity parent, a pivot at 100 and scale 2,
        // the offset is 100 * (1 - 2) = -100, and 2 * 100 - 100 is 100 again.
        xform.offset = parentXform.offset + parentXform.scale * pivotPoint * (Vec2(1.0f) - s2);
        xform.scale = parentXform.scale * s2;
        alpha *= std::clamp(rect->alpha, 0.0f, 1.0f);
    }
    const Vec2 a = xform.Apply(local.min);
    const Vec2 b = xform.Apply(local.max);
    // A negative scale swaps the corners, so they are sorted again.
    const UiBox screenBox{glm::min(a, b), glm::max(a, b)};
    const float screenScale = canvasScale * std::abs(xform.scale.y);
    if (rect) {
        rect->SetLayout(screenBox, screenScale, alpha, world_.Time().FrameCount());
    }
    // A mask cuts its own widget and everything below it, hits as well as drawing.
    const UiBox clip = masks ? parentClip.Intersect(screenBox) : parentClip;
    const UiBox hitBox = screenBox.Intersect(clip);
    // Alpha plays no part here: a fully transparent widget still takes presses. A box masked away
    // entirely takes none.
    if ((handler || blocks) && !hitBox.IsEmpty()) {
        hits_.push_back(
            {screenBox, hitBox, screenScale, WeakRef<Component>(handlerComponent), handler});
        // Without a handler the entry's target is still null, and HitAt skips null targets; naming
        // the image lets it stop the press.
        if (!handler) {
            hits_.back().target.Reset(object.GetComponent<UiImage>());
        }
    }
    // An object paints before its children, so they appear on top of it, matching the hit order.
    // At alpha 0 painting is skipped, but the children are still laid out below.
    if (paint && alpha > 0.0f) {
        painter_->SetClip(clip);
        const float shade = handler ? handler->Shade() : 1.0f;
        for (const auto& c : object.Components()) {
            if (!c->IsLive()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const UiImage*>(c.get())) {
                painter_->PaintImage(*image, screenBox, screenScale, alpha, shade);
            } else if (const auto* label = dynamic_cast<const Label*>(c.get())) {
                painter_->PaintLabel(*label, screenBox, screenScale, alpha);
            }
        }
    }
    for (const engine::Transform* child : object.Xform().Children()) {
        LayoutObject(child->Owner(), local, xform, clip, alpha, canvasScale, paint);
    }
}

const UiSystem::Hit* UiSystem::HitAt(Vec2 position) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        const Component* target = it->target.Get();
        // The list can be older than the widgets, so ones destroyed or no longer live since the
        // layout are passed over, and what lies behind them gets the press.
        if (target && target->IsLive() && it->reach.Contains(position)) {
            return &*it;
        }
    }
    return nullptr;
}

Component* UiSystem::WidgetAt(Vec2 position) {
    EnsureLayout();
    const Hit* hit = HitAt(position);
    return hit ? hit->target.Get() : nullptr;
}

UiSystem::Capture* UiSystem::FindCapture(int pointerId) {
    for (Capture& capture : captures_) {
        if (capture.pointerId == pointerId) {
            return &capture;
        }
    }
    return nullptr;
}

PointerEvent UiSystem::EventFor(const Capture& capture, Vec2 position) {
    PointerEvent e;
    e.pointerId = capture.pointerId;
    e.position = position;
    e.delta = position - capture.last;
    e.box = capture.box;
    // Box and scale from the press are the fallback for a widget without a UiRect or one never
    // laid out.
    e.screenScale = capture.screenScale;
    // The widget may have moved since the press (a slider inside an animated panel).
    if (const Component* target = capture.target.Get()) {
        if (const UiRect* rect = target->GetComponent<UiRect>(); rect && rect->LaidOutFrame()) {
            e.box = rect->ScreenBox();
            e.screenScale = rect->ScreenScale();
        }
    }
    return e;
}

// True means the UI stopped the press, even when no handler acted on it; false means it hit
// nothing.
bool UiSystem::PointerDown(int pointerId, Vec2 position) {
    EnsureLayout();
    if (Capture* held = FindCapture(pointerId)) {
        PointerUp(pointerId, held->last);  // a lost release: end the old press first
    }
    const Hit* hit = HitAt(position);
    if (!hit) {
        return false;
    }
    if (!hit->handler) {
        return true;  // an image that stops presses without acting on them
    }
    // Free slots carry the id -1, so real pointer ids must not be negative.
    Capture* slot = FindCapture(-1);
    if (!slot) {
        return true;  // more fingers than anyone has: the extra press only stops here
    }
    slot->pointerId = pointerId;
    slot->target = hit->target;
    slot->handler = hit->handler;
    slot->box = hit->box;
    slot->screenScale = hit->screenScale;
    // Set before the event is built, so a press reports a delta of zero.
    slot->last = position;
    const PointerEvent e = EventFor(*slot, position);
    hit->handler->OnPointerDown(e);
    return true;
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
    Capture* capture = FindCapture(pointerId);
    if (!capture) {
        return;
    }
    // The target is a weak reference but handler is a raw pointer, so the target must be tested
    // before handler is used. A vanished widget just frees the slot.
    if (!capture->target) {
        *capture = Capture{};
        return;
    }
    // Built before last moves on: from 100 to 110 the delta is 10, and the next move counts from
    // 110.
    const PointerEvent e = EventFor(*capture, position);
    capture->last = position;
    capture->handler->OnPointerDrag(e);
}

bool UiSystem::PointerUp(int pointerId, Vec2 position) {
    Capture* capture = FindCapture(pointerId);
    if (!capture) {
        return false;
    }
    // The slot is copied and freed before the callback, so a handler that cancels pointers or
    // starts a press from inside it cannot receive this release twice.
    const Capture ended = *capture;
    *capture = Capture{};
    if (ended.target) {
        const PointerEvent e = EventFor(ended, position);
        // Inside is judged by the whole widget box, not the part a mask leaves visible.
        ended.handler->OnPointerUp(e, e.box.Contains(position));
    }
    return true;
}

void UiSystem::CancelPointers() {
    for (Capture& capture : captures_) {
        if (capture.pointerId < 0) {
            continue;
        }
        const Capture ended = capture;
        capture = Capture{};
        if (ended.target) {
            // Ends at the last known position, and false reports a release outside even if the
            // pointer is still over the widget.
            ended.handler->OnPointerUp(EventFor(ended, ended.last), false);
        }
    }
}

void UiSystem::OnRender() {
    if (!painter_) {
        // Layout runs without a painter too, keeping boxes and hits current for input.
        Layout(false);
        return;
    }
    painter_->Begin();
    Layout(true);
    if (!painter_->End()) {
        // The glyph area filled up and was cleared: paint once more with a fresh one.
        painter_->Begin();
        // Layout clears the hit list first, so the second walk does not double its entries.
        Layout(true);
        painter_->End();
    }
}

}  // namespace engine
