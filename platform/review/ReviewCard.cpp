#include "platform/review/ReviewCard.h"

#include "engine/input/InputModal.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace platform {
namespace {

constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kPaper{0.97f, 0.97f, 0.95f, 1.0f};
constexpr engine::Color kInk{0.13f, 0.14f, 0.16f, 1.0f};
constexpr engine::Color kMutedInk{0.38f, 0.40f, 0.44f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.76f, 0.18f, 1.0f};
constexpr engine::Color kCloseDisc{0.85f, 0.86f, 0.88f, 1.0f};

// A child widget placed at `position` (reference pixels from the anchor) with `size`.
engine::GameObject& Widget(engine::World& world, engine::GameObject& parent, const char* name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& object = world.CreateObject(name, &parent.Xform());
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.SetAnchor(anchor);
    rect.position = position;
    rect.size = size;
    return object;
}

engine::Label& Text(engine::GameObject& object, const char* text, float size, engine::Color color) {
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

}  // namespace

void ReviewCard::Show() {
    if (!root_) {
        Build();
    }
    root_->SetActive(true);
}

void ReviewCard::Close() {
    if (root_) {
        root_->SetActive(false);
    }
}

bool ReviewCard::IsShowing() const {
    return root_ && root_->ActiveSelf();
}

void ReviewCard::Build() {
    engine::GameObject& root = world_.CreateObject("ReviewCard");
    // Built inactive, so the canvas registers once, complete, when the card is shown.
    root.SetActive(false);
    world_.DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
    // Modal: nothing pressed or typed while it is up reaches the game.
    root.AddComponent<engine::InputModal>();

    // The store's card is modal: the shade takes every press meant for the game behind it.
    engine::GameObject& shade = world_.CreateObject("Shade", &root.Xform());
    shade.AddComponent<engine::UiImage>().SetColor(kShade);

    engine::GameObject& card =
        Widget(world_, root, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 370.0f});
    auto& paper = card.AddComponent<engine::UiImage>();
    paper.SetSprite("rounded");
    paper.SetColor(kPaper);

    Text(Widget(world_, card, "Title", {0.5f, 0.0f}, {0.0f, 90.0f}, {640.0f, 70.0f}),
         "Enjoying Shatter Range?", 46.0f, kInk)
        .SetBold(true);
    Text(Widget(world_, card, "Prompt", {0.5f, 0.0f}, {0.0f, 160.0f}, {640.0f, 50.0f}),
         "Rate it on the store: it helps a lot.", 32.0f, kMutedInk);
    constexpr float kStarSpacing = 96.0f;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& star =
            Widget(world_, card, "Star", {0.5f, 0.0f},
                   {static_cast<float>(i - 2) * kStarSpacing, 270.0f}, {80.0f, 80.0f});
        auto& image = star.AddComponent<engine::UiImage>();
        image.SetSprite("star");
        image.SetColor(kGold);
        image.SetRaycastTarget(false);
    }

    engine::GameObject& close =
        Widget(world_, card, "Close", {1.0f, 0.0f}, {-48.0f, 48.0f}, {64.0f, 64.0f});
    auto& disc = close.AddComponent<engine::UiImage>();
    disc.SetSprite("circle");
    disc.SetColor(kCloseDisc);
    // Hiding the root by its active flag needs no operation of ours.
    close.AddComponent<engine::Button>().OnClick().push_back(
        {engine::WeakRef<engine::GameObject>(root), "SetActive", engine::Value(false)});
    Text(world_.CreateObject("X", &close.Xform()), "X", 36.0f, kInk).SetBold(true);

    root_.Reset(&root);
}

}  // namespace platform
