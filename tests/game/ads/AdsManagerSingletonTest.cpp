// The one persistent ad manager: made on demand from its template, kept across scene loads,
// and never replaced by a later scene's manager.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Covers both paths of Instance in one world: the first call finds nothing and builds from the
// template, the second must return the same pointer and create nothing.
TEST(AdsManagerSingleton, AccessorCreatesFromTheTemplateThenReturnsTheSameOne) {
    test::AdsTestWorld w;
    LogCapture log;
    // Checked through Registered, since calling Instance here would create the manager.
    ASSERT_EQ(AdsManager::Registered(), nullptr);

    AdsManager* first = AdsManager::Instance(w.World());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Owner().IsPersistent());
    EXPECT_TRUE(first->CreatedOnDemand());
    // The code default is false, so true can only have come from the template.
    EXPECT_TRUE(first->TestAdsEnable) << "the template's configuration was applied";
    EXPECT_EQ(log.Count("instance not created********"), 1);

    EXPECT_EQ(AdsManager::Instance(w.World()), first);
    // Each path has its own line: the second call adds this one and leaves the "not created" count
    // at 1.
    EXPECT_EQ(log.Count("instance created********"), 1);
    EXPECT_EQ(log.Count("instance not created********"), 1);
    EXPECT_EQ(w.Store().GetInt("GDPRPolicy"), -1) << "first run: consent not answered";
}

TEST(AdsManagerSingleton, ALaterScenesManagerDestroysItselfAndTheFirstKeepsItsAds) {
    test::AdsTestWorld w;
    // Stored before any manager exists, so that its creation step meets an answer already given.
    w.Store().SetInt("GDPRPolicy", 1);
    LogCapture log;
    AdsManager& first = w.LoadManagerScene(
        R"("debugLogEnable": true, "TestAdsEnable": true, "OrvanAd_AndroidId": "first")");
    AdmobEvent* events = AdmobEvent::Instance();
    ASSERT_NE(events, nullptr);
    first.RequestInterstitial_Admob();
    w.RunSeconds(0.5);
    const auto interstitial = first.admob_Interstitial;
    // Set by hand, so a second manager overwriting the first one's state would show.
    first.orvanRewardedAdAvailable = true;
    EXPECT_FALSE(first.CreatedOnDemand());

    // The returned reference is ignored: it is whatever Registered holds, which should still be
    // the first manager.
    w.LoadManagerScene(R"("debugLogEnable": true, "OrvanAd_AndroidId": "second")", "Game");
    // One frame for the duplicate's destruction to take effect before the roots are counted.
    w.RunFrames(1);
    EXPECT_EQ(AdsManager::Registered(), &first);
    EXPECT_EQ(AdmobEvent::Instance(), events) << "the second manager's handlers never took over";
    EXPECT_EQ(first.OrvanAd_AndroidId, "first");
    EXPECT_TRUE(first.orvanRewardedAdAvailable);
    EXPECT_EQ(first.admob_Interstitial, interstitial);
    EXPECT_TRUE(interstitial->IsLoaded());
    int managers = 0;
    for (engine::GameObject* root : w.World().Roots()) {
        managers += root->GetComponent<AdsManager>() != nullptr;
    }
    EXPECT_EQ(managers, 1) << "the second manager's object is gone";
    // Both managers run the creation step and write its first line, but only the one that becomes
    // the instance writes the second.
    EXPECT_EQ(log.Count("Adsmanager Awaked"), 2);
    EXPECT_EQ(log.Count("instance created in awake"), 1);
    EXPECT_EQ(w.Store().GetInt("GDPRPolicy"), 1) << "a stored answer is never reset";
    EXPECT_EQ(AdsManager::Instance(w.World()), &first);
}

TEST(AdsManagerSingleton, TheTemplatesListenerIsItsOwnRoot) {
    test::AdsTestWorld w;
    AdsManager* ads = AdsManager::Instance(w.World());
    // The template names its listener by reference, which must resolve to the component on the
    // object just created.
    EXPECT_EQ(ads->orvanAdEventListener.Get(), ads->GetComponent<OrvanAdsEventListener>());
    EXPECT_EQ(AdmobEvent::Instance(), ads->GetComponent<AdmobEvent>());
    EXPECT_TRUE(ads->RewardedVideoActive);
    EXPECT_TRUE(ads->TestAdsEnable);
}

TEST(AdsManagerSingleton, AMissingTemplateStillGivesAManager) {
    test::AdsTestWorld w;
    // The world's constructor copies the template in, so it is removed after that and before the
    // first Instance call needs it.
    std::filesystem::remove(w.Assets() / "templates" / "Adsmanager.json");
    LogCapture log;
    AdsManager* manager = AdsManager::Instance(w.World());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Owner().IsPersistent());
    // False here and true with the template, which shows that no template value was applied.
    EXPECT_FALSE(manager->TestAdsEnable) << "code defaults";
    // The fallback is not silent: the missing template leaves at least one error.
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace game
