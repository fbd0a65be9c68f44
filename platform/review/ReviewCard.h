#pragma once
// The review card of the desktop stand-in: a small overlay asking the player to rate the
// game, with a close button. It stores nothing and tells the game nothing. Built on first
// show as a persistent top-most canvas in the world, and hidden, not destroyed, on close.
// Owned by the ReviewService; the world owns the card's objects. Main thread.

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "platform/sim/AdOverlay.h"

namespace engine {
class World;
}

namespace platform {

class ReviewCard {
public:
    /// Over every canvas of the game and over the simulated ads too: the store's card is a
    /// system overlay, and it may come up while an interstitial is on screen.
    static constexpr int kSortOrder = AdOverlay::kSortOrder + 1;

    explicit ReviewCard(engine::World& world) : world_(world) {}

    /// Shows the card, building it first when needed.
    void Show();
    /// Hides the card, as its close button does.
    void Close();
    bool IsShowing() const;
    /// The card's root object, or null before the first Show (tests press its button).
    engine::GameObject* Root() const { return root_.Get(); }

private:
    void Build();

    engine::World& world_;
    engine::WeakRef<engine::GameObject> root_;
};

}  // namespace platform
