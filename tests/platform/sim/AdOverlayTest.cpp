// The desktop ad overlay: the rewarded countdown on real time, closing early or after the
// reward, ads waiting their turn, presses swallowed while an ad is up, the overlay kept
// across a scene load, and banners drawn at their anchors.

#include "platform/sim/AdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "platform/sim/AdCloseButton.h"
#include "tests/support/AdNetworksHarness.h"

namespace platform {
namespace {

using Events = std::vector<std::string>;

// Closing an ad brings up the next in line with its own countdown and callbacks. `events` records
// both kinds of callback in one list, so the final comparison checks their order across ads as
// well as how often each ran.
TEST(AdOverlayState, ARewardedAdGrantsAfterFiveSecondsAndMayBeClosedBefore) {
    AdOverlayState state;
    Events events;
    // `name` is captured by value because the callbacks run later, from Advance and Close, when
    // this lambda has already returned.
    auto show = [&](const char* name, bool rewarded) {
        state.ShowFullScreen(
            {"AdMob", name, rewarded},
            [&events, name] { events.push_back(std::string("reward ") + name); },
            [&events, name] { events.push_back(std::string("closed ") + name); });
    };
    show("first", true);
    show("second", true);  // waits for the first
    show("third", false);
    state.Advance(4.9);
    EXPECT_TRUE(events.empty());
    // The tolerance is needed because 5 minus 4.9 is not exactly 0.1 in doubles.
    EXPECT_NEAR(state.CountdownLeft(), 0.1, 1e-9);
    state.Advance(0.1);
    state.Advance(10.0);  // granted once
    EXPECT_TRUE(state.Close());
    // Only these 2 s count towards the second ad. Had it also been charged the 15 s spent behind
    // the first, its reward would already be in `events`.
    state.Advance(2.0);
    EXPECT_EQ(state.Current()->format, "second");
    EXPECT_TRUE(state.Close());  // early: no reward
    EXPECT_EQ(state.CountdownLeft(), 0.0) << "an interstitial has no countdown";
    state.Advance(10.0);
    EXPECT_TRUE(state.Close());
    // With the queue empty there is nothing to close, which Close reports as false.
    EXPECT_FALSE(state.Close());
    const Events expected = {"reward first", "closed first", "closed second", "closed third"};
    EXPECT_EQ(events, expected);
}

// The world takes ownership of the UI system, so `ui` is a borrowed pointer that is good only
// while `h` lives.
class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        ui = &h.World().AddSystem(std::make_unique<engine::UiSystem>(h.World()));
        overlay = &AdOverlay::Install(h.World());
    }
    // Call this only while a full-screen ad is up and after UpdateLayout: the lookup is not
    // checked for null, and the box has to match the current nodes.
    engine::Vec2 CloseButtonCentre() {
        engine::GameObject* close = h.World().Find("AdOverlay/FullScreen/Close");
        const engine::UiBox box = close->GetComponent<engine::UiRect>()->ScreenBox();
        return (box.min + box.max) * 0.5f;
    }

    test::AdNetworksHarness h;
    engine::UiSystem* ui = nullptr;
    AdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, ARewardedVideoRunsOnRealTimeSwallowsPressesAndSurvivesASceneLoad) {
    engine::Object owner;
    Events events;
    auto ad = h.Admob().CreateRewardedAd("unit");
    ad->OnUserEarnedReward.Add(owner, [&](const admob::Reward&) { events.push_back("reward"); });
    ad->OnAdClosed.Add(owner, [&] { events.push_back("closed"); });
    ad->LoadAd(admob::AdRequest());
    // 24 frames, enough for the default 300 ms load to come back before Show.
    h.RunSeconds(0.4);
    ad->Show();
    h.World().Time().SetTimeScale(0.0f);  // a paused game: the countdown still runs
    // The overlay's nodes are looked up only after a frame has run. At most 1/60 s of the five
    // seconds has gone by then, so the label still reads 5.
    h.RunFrames(1);

    ASSERT_TRUE(overlay->State().IsUp());
    engine::GameObject* root = overlay->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsPersistent());
    EXPECT_EQ(h.World().Find("AdOverlay/FullScreen/Network")->GetComponent<engine::Label>()->Text(),
              "AdMob - Rewarded video");
    EXPECT_EQ(
        h.World().Find("AdOverlay/FullScreen/Countdown")->GetComponent<engine::Label>()->Text(),
        "Reward in 5 s");
    ui->UpdateLayout();
    EXPECT_TRUE(ui->PointerDown(0, {300.0f, 700.0f})) << "the ad takes every press";
    // Releasing pointer 0 ends this press, so the later click on the close button starts afresh.
    ui->PointerUp(0, {300.0f, 700.0f});

    h.World().Scenes().LoadScene("TestLifecycle");
    // 300 frames on top of the one already run take the countdown past five seconds although
    // scaled time stands still.
    h.RunSeconds(5.0);
    ASSERT_EQ(h.World().Scenes().ActiveSceneName(), "TestLifecycle");
    // The reward alone does not end the ad: "closed" is absent until the player presses the
    // button.
    EXPECT_EQ(events, Events{"reward"});
    EXPECT_EQ(overlay->Root(), root) << "the scene load left it up";
    EXPECT_EQ(
        h.World().Find("AdOverlay/FullScreen/Countdown")->GetComponent<engine::Label>()->Text(),
        "Reward granted");

    // Lay out again before reading the button's position, since the scene and the countdown text
    // have changed since the last layout.
    ui->UpdateLayout();
    const engine::Vec2 close = CloseButtonCentre();
    ui->PointerDown(0, close);
    ui->PointerUp(0, close);
    // The click's results, the closed event and the removal of the full-screen nodes, are checked
    // after one more frame.
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"reward", "closed"}));
    EXPECT_FALSE(overlay->State().IsUp());
    EXPECT_EQ(h.World().Find("AdOverlay/FullScreen"), nullptr) << "hidden";
}

TEST_F(AdOverlayTest, AnOrvanVideoClosedBeforeItsCountdownIsSkipped) {
    // Only completions are recorded. A show that failed would leave `events` empty and so fail the
    // last check.
    struct Probe : engine::Object, orvan::ShowListener {
        Events events;
        void OnOrvanAdsShowFailure(const std::string&, orvan::ShowError,
                                   const std::string&) override {}
        void OnOrvanAdsShowStart(const std::string&) override {}
        void OnOrvanAdsShowClick(const std::string&) override {}
        void OnOrvanAdsShowComplete(const std::string& p, orvan::ShowCompletionState s) override {
            events.push_back(p + " " + orvan::ShowCompletionStateName(s));
        }
    } probe;
    h.Orvan().Initialize("game", true, true, {});
    h.Orvan().Load("video", {});
    // 30 frames, which leaves room for the default 300 ms load.
    h.RunSeconds(0.5);
    h.Orvan().Show("video", probe);
    h.RunSeconds(1.0);
    // Closes through the overlay itself rather than by a pointer press, one second into the video
    // and so before its countdown ends.
    overlay->Close();
    h.RunFrames(1);
    // The default profile completes its shows, so SKIPPED has to come from the early close.
    EXPECT_EQ(probe.events, Events{"video SKIPPED"});
}

TEST_F(AdOverlayTest, BannersAreDrawnAtTheirAnchorsAndRemovedWhenHidden) {
    auto banner =
        h.Admob().CreateBannerView("unit", admob::AdSize::Banner(), admob::AdPosition::Bottom);
    banner->LoadAd(admob::AdRequest());
    // Show comes before the load has finished; the banner must still appear once the ad arrives.
    banner->Show();
    h.RunSeconds(0.4);
    engine::GameObject* drawn = h.World().Find("AdOverlay/Banners/Banner");
    ASSERT_NE(drawn, nullptr);
    const auto* rect = drawn->GetComponent<engine::UiRect>();
    // Anchors run from 0 to 1 with y growing downwards, so (0.5, 1) is the middle of the bottom
    // edge.
    EXPECT_EQ(rect->anchorMin, engine::Vec2(0.5f, 1.0f));
    // Ad sizes are in dp and the UI is in reference pixels: at 2 pixels per dp, for example, a 320
    // dp banner would be 640 wide.
    EXPECT_FLOAT_EQ(rect->size.x, 320.0f * AdOverlay::kReferencePixelsPerDp);
    EXPECT_EQ(drawn->Xform().Child(0).Owner().GetComponent<engine::Label>()->Text(),
              "Test ad: AdMob banner 320x50");
    banner->Hide();
    h.RunFrames(1);
    // Looked up again by path, because the node behind `drawn` may no longer exist.
    EXPECT_EQ(h.World().Find("AdOverlay/Banners/Banner"), nullptr);
}

}  // namespace
}  // namespace platform
