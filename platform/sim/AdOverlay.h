#pragma once
// The desktop face of the simulated ads: full-screen ads ("Test ad", the network and format,
// a close button, a rewarded countdown of real time) over everything, holding the game's input
// while up (the back key closes the ad), and banners as labelled rectangles at their anchors.
// Drawn with the
// engine's UI widgets on a canvas of its own that no scene owns, so a scene load leaves it
// up. Owned by the World (a subsystem); it is the simulated networks' presenter.

#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "engine/input/InputCapture.h"
#include "engine/loop/Subsystem.h"
#include "engine/scene/GameObject.h"
#include "platform/sim/AdOverlayState.h"
#include "platform/sim/AdPresenter.h"

namespace engine {
class Label;
class World;
}  // namespace engine

namespace platform {

class AdOverlay final : public engine::Subsystem, public AdPresenter {
public:
    /// Above every canvas of the game.
    static constexpr int kSortOrder = 30000;
    /// Reference-canvas pixels per density-independent pixel: a 1080-pixel-high landscape
    /// phone screen is about 411 dp high.
    static constexpr float kReferencePixelsPerDp = 2.625f;

    explicit AdOverlay(engine::World& world);
    ~AdOverlay() override;

    /// Adds the overlay to the world and makes it the presenter of the simulated networks
    /// (installing them with their defaults when the app has not).
    static AdOverlay& Install(engine::World& world);

    void ShowFullScreen(const FullScreenAdView& ad, std::function<void()> rewardEarned,
                        std::function<void()> closed) override;
    void ShowBanner(uint64_t id, const BannerAdView& banner) override;
    void HideBanner(uint64_t id) override;

    /// What the close button does.
    void Close();
    const AdOverlayState& State() const { return state_; }
    /// The overlay's root object (its canvas); null before anything was shown.
    engine::GameObject* Root() const { return root_.Get(); }

    /// Phase 1: the back key closes the ad that is up; else the countdown runs on real time
    /// (also at time scale 0). Then the widgets follow the state.
    void OnFrameBegin() override;

private:
    void Build();
    void Sync();
    void SyncBanners();
    void HoldInputWhileUp();

    engine::World& world_;
    AdOverlayState state_;
    engine::InputCapture capture_;  // held while a full-screen ad is up
    engine::WeakRef<engine::GameObject> root_;
    engine::WeakRef<engine::GameObject> fullScreen_;
    engine::WeakRef<engine::GameObject> bannerLayer_;
    engine::WeakRef<engine::Label> subtitle_;
    engine::WeakRef<engine::Label> countdown_;
    std::map<uint64_t, engine::WeakRef<engine::GameObject>> bannerObjects_;
};

}  // namespace platform
