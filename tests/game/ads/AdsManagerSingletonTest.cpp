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

TEST(AdsManagerSingleton, AccessorCreatesFromTheTemplateThenReturnsTheSameOne) {
    test::AdsTestWorld w;
    LogCapture log;
    ASSERT_EQ(AdsManager::Registered(), nullptr);

    AdsManager* first = AdsManager::Instance(w.World());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Owner().IsPersistent());
    EXPECT_TRUE(first->CreatedOnDemand());
    EXPECT_TRUE(first->TestAdsEnable) << "the template's configuration was applied";
    EXPECT_EQ(log.Count("instance not created********"), 1);

    EXPECT_EQ(AdsManager::Instance(w.World()), first);
    EXPECT_EQ(log.Count("instance created********"), 1);
    EXPECT_EQ(log.Count("instance not created********"), 1);
    EXPECT_EQ(w.Store().GetInt("GDPRPolicy"), -1) << "first run: consent not answered";
}

TEST(AdsManagerSingleton, ALaterScenesManagerDestroysItselfAndTheFirstSurvives) {
    test::AdsTestWorld w;
    const char* scene = R"({"objects": [
        {"name": "Manager", "components": [{"type": "AdsManager", "debugLogEnable": true,
                                            "OrvanAd_AndroidId": "%s"}]},
        {"name": "Other"}]})";
    auto sceneWith = [&](const char* id) {
        std::string text = scene;
        text.replace(text.find("%s"), 2, id);
        return text;
    };
    w.WriteScene("Splash", sceneWith("first"));
    w.WriteScene("Game", sceneWith("second"));
    w.Store().SetInt("GDPRPolicy", 1);

    LogCapture log;
    ASSERT_TRUE(w.World().Scenes().LoadSceneNow("Splash"));
    AdsManager* first = AdsManager::Registered();
    ASSERT_NE(first, nullptr);
    first->orvanRewardedAdAvailable = true;
    EXPECT_FALSE(first->CreatedOnDemand());

    ASSERT_TRUE(w.World().Scenes().LoadSceneNow("Game"));
    w.RunFrames(1);
    EXPECT_EQ(AdsManager::Registered(), first);
    EXPECT_EQ(first->OrvanAd_AndroidId, "first");
    EXPECT_TRUE(first->orvanRewardedAdAvailable) << "the first manager keeps its state";
    int managers = 0;
    for (engine::GameObject* root : w.World().Roots()) {
        managers += root->GetComponent<AdsManager>() != nullptr;
    }
    EXPECT_EQ(managers, 1) << "the second manager's object is gone";
    EXPECT_NE(w.World().Find("Other"), nullptr) << "the rest of the later scene stays";
    EXPECT_EQ(log.Count("Adsmanager Awaked"), 2);
    EXPECT_EQ(log.Count("instance created in awake"), 1);
    EXPECT_EQ(w.Store().GetInt("GDPRPolicy"), 1) << "a stored answer is never reset";
    EXPECT_EQ(AdsManager::Instance(w.World()), first);
}

TEST(AdsManagerSingleton, AMissingTemplateStillGivesAManager) {
    test::AdsTestWorld w;
    std::filesystem::remove(w.Assets() / "templates" / "Adsmanager.json");
    LogCapture log;
    AdsManager* manager = AdsManager::Instance(w.World());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Owner().IsPersistent());
    EXPECT_FALSE(manager->TestAdsEnable) << "code defaults";
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace game
