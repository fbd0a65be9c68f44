/*
 * Draws the simulated ads with UI widgets. Calls from the ad networks change state_, and Sync then
 * brings the widgets and the input hold into line with it, so a change to state_ has to be
 * followed by Sync to be seen. The widgets are built by the first Sync that has something to show
 * and are reused afterwards. OnFrameBegin runs the countdown and watches the back key, which ends
 * in the same Close as the close button.
 */
#include "platform/sim/AdOverlay.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "platform/sim/AdCloseButton.h"
#include "platform/sim/SimulatedAdNetworks.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;

engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const char* name) {
    return world.CreateObject(name, &parent.Xform());
}

// The anchor doubles as the pivot, so the rectangle hangs from the matching point of its own area:
// the close button, anchored at {1, 0}, is held by its top-right corner, and its position {-40,
// 40} then shifts it off the screen corner.
engine::UiRect& Place(engine::GameObject& object, Vec2 anchor, Vec2 size, Vec2 position = {}) {
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.SetAnchor(anchor);
    rect.pivot = anchor;
    rect.size = size;
    rect.position = position;
    return rect;
}

engine::Label& Text(engine::GameObject& object, std::string_view text, float fontSize,
                    bool bold = false) {
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetBold(bold);
    return label;
}

}  // namespace

AdOverlay::AdOverlay(engine::World& world) : world_(world) {}

AdOverlay::~AdOverlay() {
    if (auto* networks = world_.Service<SimulatedAdNetworks>()) {
        // The networks were given this object's address by Install, so it is withdrawn before the
        // object goes. The lookup may find no networks, in which case there is nothing to clear.
        networks->SetPresenter(nullptr);
    }
}

AdOverlay& AdOverlay::Install(engine::World& world) {
    auto& overlay = world.AddSystem(std::make_unique<AdOverlay>(world));
    SimulatedAdNetworks::EnsureInstalled(world).SetPresenter(&overlay);
    return overlay;
}

void AdOverlay::ShowFullScreen(const FullScreenAdView& ad, std::function<void()> rewardEarned,
                               std::function<void()> closed) {
    state_.ShowFullScreen(ad, std::move(rewardEarned), std::move(closed));
    Sync();
}

void AdOverlay::ShowBanner(uint64_t id, const BannerAdView& banner) {
    state_.ShowBanner(id, banner);
    Sync();
}

void AdOverlay::HideBanner(uint64_t id) {
    state_.HideBanner(id);
    Sync();
}

// The ad's closed callback runs inside state_.Close() and may call ShowFullScreen, which syncs by
// itself; the Sync here then works from the state as the callback left it.
void AdOverlay::Close() {
    state_.Close();
    Sync();
}

void AdOverlay::OnFrameBegin() {
    if (!state_.IsUp()) {
        return;
    }
    // Handled before the countdown, and the return skips Advance: with 0.01 s left, the back key
    // still closes the ad without its reward, and an ad that comes up next loses no time in this
    // frame.
    if (capture_.BackKeyDown()) {
        Close();
        return;
    }
    state_.Advance(world_.Time().UnscaledDeltaTime());
    Sync();
}

// A capture already held is kept, so input stays held when one ad closes and a queued one takes
// its place. Without an input system nothing is captured, and the next Sync with an ad up tries
// again.
void AdOverlay::HoldInputWhileUp() {
    // The game behind the ad gets no presses at all, keyboard ones included: the full-screen
    // image alone only stops pointers from reaching the UI below.
    if (!state_.IsUp()) {
        capture_.Release();
    } else if (!capture_.IsHeld()) {
        if (auto* input = world_.Service<engine::InputSystem>()) {
            capture_ = input->Capture();
        }
    }
}

void AdOverlay::Build() {
    // A root of its own, kept across scene loads: a reload during a video leaves it up.
    engine::GameObject& root = world_.CreateObject("AdOverlay");
    // The tree is put together while inactive and switched on at the end, once the widgets have
    // their texts, colours and click handler.
    root.SetActive(false);
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
    world_.DontDestroyOnLoad(root);
    root_ = &root;

    engine::GameObject& banners = Child(world_, root, "Banners");
    bannerLayer_ = &banners;

    engine::GameObject& screen = Child(world_, root, "FullScreen");
    fullScreen_ = &screen;
    // Fills the screen and stops every press: nothing behind the ad can be touched.
    screen.AddComponent<engine::UiImage>().SetColor(Color(0.05f, 0.06f, 0.09f, 1.0f));
    engine::GameObject& title = Child(world_, screen, "Title");
    Place(title, {0.5f, 0.36f}, {1400.0f, 180.0f});
    Text(title, "Test ad", 140.0f, true).SetColor(Color(1.0f, 0.69f, 0.125f, 1.0f));
    engine::GameObject& subtitle = Child(world_, screen, "Network");
    Place(subtitle, {0.5f, 0.5f}, {1400.0f, 90.0f});
    subtitle_ = &Text(subtitle, "", 60.0f);
    engine::GameObject& countdown = Child(world_, screen, "Countdown");
    Place(countdown, {0.5f, 0.62f}, {1400.0f, 80.0f});
    countdown_ = &Text(countdown, "", 52.0f);
    countdown_->SetColor(Color(0.22f, 0.84f, 0.77f, 1.0f));

    engine::GameObject& close = Child(world_, screen, "Close");
    Place(close, {1.0f, 0.0f}, {280.0f, 110.0f}, {-40.0f, 40.0f});
    auto& face = close.AddComponent<engine::UiImage>();
    face.SetSprite("rounded");
    face.SetColor(Color(0.9f, 0.9f, 0.92f, 1.0f));
    close.AddComponent<AdCloseButton>().onClose = [this] { Close(); };
    engine::GameObject& closeText = Child(world_, close, "Label");
    Text(closeText, "Close", 56.0f, true).SetColor(Color(0.1f, 0.1f, 0.12f, 1.0f));

    root.SetActive(true);
}

void AdOverlay::Sync() {
    HoldInputWhileUp();
    // Nothing is created until there is an ad or a banner to show. root_ is a weak reference, so
    // if the root has been destroyed, the next Sync with something to show builds the tree again
    // and refills the other references.
    if (!root_) {
        if (!state_.IsUp() && state_.Banners().empty()) {
            return;
        }
        Build();
    }
    if (const FullScreenAdView* ad = state_.Current()) {
        subtitle_->SetText(fmt::format("{} - {}", ad->network, ad->format));
        if (!ad->rewarded) {
            countdown_->SetText("");
        } else if (state_.RewardGranted()) {
            countdown_->SetText("Reward granted");
        } else {
            // Rounded up, so the text starts at 5 and 0.3 s left still reads 1. It does not get to
            // 0, because the reward is granted at that point and the branch above takes over.
            countdown_->SetText(
                fmt::format("Reward in {} s", static_cast<int>(std::ceil(state_.CountdownLeft()))));
        }
    }
    fullScreen_->SetActive(state_.IsUp());
    SyncBanners();
}

// Matches the drawn objects to the state by id in two passes: objects whose id is gone are
// destroyed, then each remaining banner is created if needed and updated. Size, anchor and text
// are written on every pass, which is how a second ShowBanner with the same id moves or relabels
// the banner.
void AdOverlay::SyncBanners() {
    // Banners that went away.
    for (auto it = bannerObjects_.begin(); it != bannerObjects_.end();) {
        if (!state_.Banners().contains(it->first)) {
            if (engine::GameObject* object = it->second.Get()) {
                world_.Destroy(*object);
            }
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            // The entry is dropped even when its object was already gone.
            it = bannerObjects_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, banner] : state_.Banners()) {
        // For a new id, operator[] adds an empty reference, so a new banner and one whose object
        // has been destroyed both give null here and are built below.
        engine::GameObject* object = bannerObjects_[id].Get();
        if (!object) {
            object = &Child(world_, *bannerLayer_, "Banner");
            object->AddComponent<engine::UiRect>();
            object->AddComponent<engine::UiImage>().SetColor(Color(0.85f, 0.85f, 0.88f, 0.95f));
            engine::GameObject& label = Child(world_, *object, "Label");
            Text(label, "", 34.0f).SetColor(Color(0.1f, 0.1f, 0.12f, 1.0f));
            bannerObjects_[id] = object;
        }
        auto* rect = object->GetComponent<engine::UiRect>();
        const Vec2 anchor(banner.anchorX, banner.anchorY);
        rect->SetAnchor(anchor);
        rect->pivot = anchor;
        // Converts density-independent pixels to canvas pixels: a 320x50 banner becomes 840 by
        // 131.25.
        rect->size = Vec2(static_cast<float>(banner.widthDp), static_cast<float>(banner.heightDp)) *
                     kReferencePixelsPerDp;
        // Relies on the label being the banner's first child, as created above; a child added
        // before it would break this lookup.
        object->Xform().Child(0).Owner().GetComponent<engine::Label>()->SetText("Test ad: " +
                                                                                banner.label);
    }
}

}  // namespace platform
