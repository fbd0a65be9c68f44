// The splash's start-up: the first requests before any consent answer, the answer stored
// and passed on with the ads set up again, the one move to the game scene per launch, and a
// manager made in the game scene that starts the ads but never moves.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/LogCapture.h"
#include "game/ads/ConsentPrompt.h"
#include "platform/admob/MobileAds.h"
#include "platform/orvan/OrvanAds.h"
#include "tests/game/ads/AdsTestWorld.h"
#include "tests/game/ads/SdkCallCount.h"

namespace game {
namespace {

using platform::SdkCall;
using test::CountCalls;

// A splash with its manager (enabled, as shipped) and a consent dialog, then a game scene.
struct Launch {
    // Sets up a splash scene holding a manager and a consent dialog, with a game scene to move on
    // to, and the tests then drive start-up by stepping time and answering the consent question.
    // The prompt, where there is one, is registered before the splash loads, so it is in place
    // when the manager starts. One frame runs at the end, which means a test begins with start-up
    // already under way. Results are read from the active scene, the stored GDPRPolicy value and
    // the calls recorded by the simulated networks.
    explicit Launch(std::optional<ConsentPrompt> prompt, bool orvan = true) : prompt(prompt) {
        w.WriteScene("Game", R"({"objects": [{"name": "Marker"}]})");
        // The build list puts Splash first and Game second; start-up leaves the one for the other.
        std::ofstream(w.Assets() / "scenes" / "build.json") << R"({"scenes": ["Splash", "Game"]})";
        w.World().Scenes().LoadBuildList();
        w.WriteScene("Splash", std::string(R"({"objects": [
            {"name": "Adsmanager", "components": [
                {"type": "AdsManager", "orvanAdEventListener": "Adsmanager", "TestAdsEnable": true,
                 "OrvanAd_AndroidId": "g", "GDPRDialoge": "Dialog", "RewardedVideoActive": false,
                 "Enable_OrvanAdNetwork": )") +
                                   (orvan ? "true" : "false") + R"(},
                {"type": "AdmobEvent"}, {"type": "OrvanAdsEventListener"}]},
            {"name": "Dialog", "active": false}]})");
        // The service gets a pointer to the member's value. The parameter of the same name hides
        // the member and is gone when the constructor returns, so this-> is essential. For the
        // same reason a Launch must stay where it was built.
        if (this->prompt) {
            w.World().SetService(&*this->prompt);
        }
        w.World().Scenes().LoadSceneNow("Splash");
        ads = AdsManager::Registered();
        SHATTER_ASSERT(ads && ads->GDPRDialoge, "the splash scene holds its manager and dialog");
        dialog = ads->GDPRDialoge.Get();
        w.RunFrames(1);
    }
    std::string Scene() { return w.World().Scenes().ActiveSceneName(); }
    platform::admob::MobileAds& Admob() { return w.Networks().Admob(); }
    platform::orvan::OrvanAds& Orvan() { return w.Networks().Orvan(); }

    test::AdsTestWorld w;
    std::optional<ConsentPrompt> prompt;
    // Stays usable after the move, because the manager is carried into the game scene.
    AdsManager* ads = nullptr;
    // Belongs to the splash scene, so the tests read it only before the move.
    engine::GameObject* dialog = nullptr;
};

TEST(SplashStartup, HeadlessWithoutAnAnswerMovesOnAfterTheDelay) {
    Launch l(std::nullopt);
    ASSERT_NE(l.ads, nullptr);
    EXPECT_TRUE(l.dialog->ActiveSelf()) << "shown while unanswered";
    // The delay is bracketed: after 2.9 seconds the splash is still up, and by 3.1 it has moved
    // on.
    l.w.RunSeconds(2.9);
    EXPECT_EQ(l.Scene(), "Splash");
    l.w.RunSeconds(0.2);
    ASSERT_EQ(l.Scene(), "Game");
    // Here -1 means that no answer was given; a refusal is stored as 0 and an agreement as 1.
    EXPECT_EQ(l.w.Store().GetInt("GDPRPolicy"), -1);
    EXPECT_EQ(CountCalls(l.Orvan().Calls(), "SetMetaData"), 0);
    EXPECT_EQ(CountCalls(l.Admob().Calls(), "LoadRewarded"), 0) << "RewardedVideoActive is off";
    for (const SdkCall& call : l.Admob().Calls()) {
        // Searching backwards from position 0 matches only at the start of the name, so this picks
        // the operations that begin with "Load". Without an answer each must carry npa 1, while an
        // agreement sends 0.
        if (call.operation.rfind("Load", 0) == 0) {
            EXPECT_EQ(call.Detail("npa"), "1") << call.operation;
        }
    }
    // A weak reference goes empty when its object is destroyed, so a second load of the game scene
    // during the next five seconds would show up here.
    const engine::WeakRef<engine::GameObject> marker(l.w.World().Find("Marker"));
    l.w.RunSeconds(5.0);
    EXPECT_TRUE(marker) << "the game scene loads once";
    EXPECT_EQ(l.ads, AdsManager::Registered()) << "the manager came along";
}

// With waitForAnswer set, time alone never ends the splash: six seconds pass, twice the headless
// delay, and it is still up. The answer is then stored, closes the dialog, starts the ads again
// and lets the scene change on the next frame. In the third case Orvan is off, so no consent
// record is sent to it.
TEST(SplashStartup, TheWindowedSplashWaitsForTheAnswer) {
    struct Case {
        bool agree, orvan;
        int stored;
        int metaData;
        const char* consent;
    };
    for (const Case c : {Case{true, true, 1, 1, "true"}, Case{false, true, 0, 1, "false"},
                         Case{false, false, 0, 0, ""}}) {
        SCOPED_TRACE(std::string(c.agree ? "agree" : "refuse") + (c.orvan ? "" : ", no Orvan"));
        Launch l(ConsentPrompt{.waitForAnswer = true}, c.orvan);
        l.w.RunSeconds(6.0);
        ASSERT_EQ(l.Scene(), "Splash") << "still waiting";
        // The first round's ads are kept, to tell them from those requested again after the
        // answer.
        const auto oldBanner = l.ads->admob_BannerView;
        const auto oldInterstitial = l.ads->admob_Interstitial;
        ASSERT_NE(oldBanner, nullptr);
        const int inits = CountCalls(l.Admob().Calls(), "Initialize");

        l.ads->SetGDPRActivation(c.agree);
        EXPECT_EQ(l.w.Store().GetInt("GDPRPolicy"), c.stored);
        EXPECT_FALSE(l.dialog->ActiveSelf());
        ASSERT_EQ(CountCalls(l.Orvan().Calls(), "SetMetaData"), c.metaData);
        // Gathers the Orvan operations that follow the consent record. The first must be
        // Initialize, so that the SDK starts again with the answer already recorded.
        if (c.metaData) {
            std::vector<std::string> after;
            bool seen = false;
            for (const SdkCall& call : l.Orvan().Calls()) {
                if (seen) {
                    after.push_back(call.operation);
                }
                seen = seen || call.operation == "SetMetaData";
            }
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(after.front(), "Initialize") << "started again after the consent record";
        }
        for (const SdkCall& call : l.Orvan().Calls()) {
            if (call.operation == "SetMetaData") {
                EXPECT_EQ(call.target, "gdpr");
                EXPECT_EQ(call.Detail("consent"), c.consent);
            }
        }
        EXPECT_EQ(CountCalls(l.Admob().Calls(), "Initialize"), inits + 1);
        EXPECT_NE(l.ads->admob_Interstitial, oldInterstitial);
        // No time has passed since the answer, so an interstitial that is not loaded yet confirms
        // a fresh request.
        EXPECT_EQ(l.ads->admob_Interstitial->IsLoaded(), false);

        l.w.RunFrames(1);
        ASSERT_EQ(l.Scene(), "Game");
        const engine::WeakRef<engine::GameObject> marker(l.w.World().Find("Marker"));
        // Steps just past the one-second wait for the banners. The game scene is already active,
        // so the repeated request has to survive the scene change.
        l.w.RunSeconds(1.1);
        EXPECT_TRUE(oldBanner->IsDestroyed()) << "banners requested again a second later";
        EXPECT_NE(l.ads->admob_BannerView, oldBanner);
        l.w.RunSeconds(4.0);
        EXPECT_TRUE(marker) << "the game scene loads once";
    }
}

// Coming back to the foreground shows the app-open ad, but never over the consent dialog:
// nothing full-screen covers the question while it waits for an answer.
TEST(SplashStartup, NoAppOpenAdComesUpOverTheConsentDialog) {
    Launch l(ConsentPrompt{.waitForAnswer = true});
    l.w.RunSeconds(1.0);
    // An ad must be ready, or its absence below would prove nothing about the dialog.
    ASSERT_TRUE(l.ads->Is_AppOpen_AdAvailable()) << "loaded at start";
    l.w.World().NotifyApplicationPause(true);
    l.w.World().NotifyApplicationPause(false);
    l.w.RunFrames(2);
    EXPECT_EQ(CountCalls(l.Admob().Calls(), "ShowAppOpen"), 0) << "the dialog is up";
    ASSERT_TRUE(l.ads->admob_Interstitial->IsLoaded());
    // The interstitial is loaded and asked for directly, which leaves the open dialog as what
    // holds it back.
    l.ads->ShowInterstitial_Admob();
    l.w.RunFrames(2);
    EXPECT_EQ(CountCalls(l.Admob().Calls(), "ShowInterstitial"), 0) << "nor an interstitial";

    // The same trip to the background and back is repeated with the question answered, and this
    // time the ad is shown.
    l.ads->SetGDPRActivation(true);
    l.w.World().NotifyApplicationPause(true);
    l.w.World().NotifyApplicationPause(false);
    l.w.RunFrames(2);
    EXPECT_EQ(CountCalls(l.Admob().Calls(), "ShowAppOpen"), 1) << "answered, the ad comes";
}

TEST(SplashStartup, AnAnswerGivenUpFrontHidesTheDialog) {
    // waitForAnswer is set here too, but the preset answer counts as given, so the splash leaves
    // after the usual three seconds.
    Launch l(ConsentPrompt{.waitForAnswer = true, .presetAnswer = true});
    EXPECT_FALSE(l.dialog->ActiveSelf());
    EXPECT_EQ(l.w.Store().GetInt("GDPRPolicy"), 1);
    l.w.RunSeconds(3.1);
    EXPECT_EQ(l.Scene(), "Game");
    int agreed = 0;
    for (const SdkCall& call : l.Admob().Calls()) {
        // A call without this detail adds nothing. A value of 0 goes with an agreement, so one
        // such call shows that the answer reached the requests.
        agreed += call.Detail("npa") == "0";
    }
    EXPECT_GT(agreed, 0) << "the repeated requests carry the answer";
}

TEST(SplashStartup, AManagerMadeInTheGameSceneStartsTheAdsButNeverMoves) {
    test::AdsTestWorld w;
    w.WriteScene("Game", R"({"objects": [{"name": "Marker"}]})");
    std::ofstream(w.Assets() / "scenes" / "build.json") << R"({"scenes": ["Splash", "Game"]})";
    w.World().Scenes().LoadBuildList();
    w.World().Scenes().LoadSceneNow("Game");
    engine::LogCapture log;
    // The scene holds no manager, so asking for the instance creates one, with no splash to leave
    // and no dialog to show.
    AdsManager::Instance(w.World());
    w.RunSeconds(5.0);
    EXPECT_EQ(w.World().Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(log.Count("Initialization of All ads"), 1);
    EXPECT_EQ(log.Count("splash deactive"), 0);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace game
