// A full-screen ad holds the game's input while it is up: no press of any kind reaches a gun,
// a press held while the ad goes does not fire on its release, and the back key closes the
// ad instead of quitting, on the desktop overlay and headless alike.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiRect.h"
#include "game/level/LevelInfo.h"
#include "game/weapons/HandgunScriptQTV.h"
#include "game/weapons/SmoothMouseLook.h"
#include "game/world/PlayerProjectileSpawner.h"
#include "game/world/ProjectileBehaviour.h"
#include "platform/sim/AdOverlay.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "tests/game/support/GameWorld.h"

namespace game::test {
namespace {

using Kind = engine::InputScript::Kind;

class AdHoldsInputTest : public ::testing::Test {
protected:
    /// The game scene with a loaded handgun aimed at a wall, a platform-"Fire1" launcher, and
    /// the desktop ad overlay.
    AdHoldsInputTest() {
        game.Prefs().SetInt("preferancesSet", 1);
        game.Prefs().SetInt("player0", 1);
        game.Prefs().SetInt("isTutorialFinish", 1);
        game.Prefs().SetInt("startShooting", 1);
        overlay = &platform::AdOverlay::Install(game.World());
        EXPECT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        gun = game.World().Find("Players/HandgunRig/Camera/Gun")->GetComponent<HandgunScriptQTV>();
        engine::Transform& camera = game.World().Find("Players/HandgunRig/Camera")->Xform();
        camera.Owner().GetComponent<SmoothMouseLook>()->SetEnabled(false);
        camera.LookAt(camera.Position() + engine::Vec3(0, 1.2f, -1));
        engine::GameObject& wall = game.World().CreateObject("Wall");
        wall.Xform().SetPosition(camera.Position() + engine::Vec3(0, 1.2f, -3));
        wall.AddComponent<engine::BoxCollider>().SetSize({20, 20, 0.2f});
        engine::GameObject& launcher = game.World().CreateObject("Launcher");
        launcher.Xform().SetPosition({0, 500, 0});  // its shots meet nothing for a while
        auto& spawner = launcher.AddComponent<PlayerProjectileSpawner>();
        spawner.projectilePrefab = {"PlayerBullet"};
        spawner.spawnPoint.Reset(&launcher);
        game.World().Find("Levels/Level1")->GetComponent<LevelInfo>()->BulletsInLevel = 30;
        game.Frames(1);
        game.World().SendMessage(*game.World().Find("UI/Menu/PlayButton"), "Click");
        game.Seconds(2.3);  // the first automatic reload and its animation
    }

    struct Press {
        const char* what;
        engine::InputScript down;
        engine::InputScript up;
    };
    static std::vector<Press> Presses() {
        const engine::Vec2 fireButton(1920 - 230, 1080 - 230);
        return {
            {"Space (the fire button's key)",
             engine::InputScript().Keyboard(0, engine::Key::Space, true),
             engine::InputScript().Keyboard(0, engine::Key::Space, false)},
            {"left Ctrl (the platform's Fire1)",
             engine::InputScript().Keyboard(0, engine::Key::LeftCtrl, true),
             engine::InputScript().Keyboard(0, engine::Key::LeftCtrl, false)},
            {"a pointer on the fire button",
             engine::InputScript().Pointer(0, Kind::PointerDown, fireButton),
             engine::InputScript().Pointer(0, Kind::PointerUp, fireButton)},
        };
    }
    void Play(const engine::InputScript& script) {
        game.Input().Play(script);
        game.Frames(2);
    }
    /// Shots of either gun so far: rounds the handgun spent, projectiles the launcher fired.
    int Shots() {
        std::vector<ProjectileBehaviour*> projectiles;
        for (engine::GameObject* root : game.World().Roots()) {
            root->GetComponentsInChildren(projectiles);
        }
        return (startAmmo - gun->CurrentAmmo()) + static_cast<int>(projectiles.size());
    }
    void ClearShots() {
        for (engine::GameObject* root : game.World().Roots()) {
            if (root->GetComponent<ProjectileBehaviour>()) {
                game.World().Destroy(*root);
            }
        }
        game.Seconds(0.5);  // the slide comes back
        startAmmo = gun->CurrentAmmo();
    }
    void ShowAd() {
        overlay->ShowFullScreen({"AdMob", "Interstitial", false}, {}, {});
        game.Frames(1);
    }

    GameWorld game;
    platform::AdOverlay* overlay = nullptr;
    HandgunScriptQTV* gun = nullptr;
    int startAmmo = 0;
};

TEST_F(AdHoldsInputTest, NoPressReachesAGunWhileAnAdIsUpNorFiresOnReleaseAfterIt) {
    for (const Press& p : Presses()) {
        SCOPED_TRACE(p.what);
        startAmmo = gun->CurrentAmmo();
        ASSERT_GT(startAmmo, 2);
        Play(p.down);
        Play(p.up);
        const int fired = Shots();
        ASSERT_GT(fired, 0) << "without an ad the press fires";
        ClearShots();

        ShowAd();
        game.World().Time().SetTimeScale(0.0f);  // a paused game: the ad still holds input
        Play(p.down);
        Play(p.up);
        EXPECT_EQ(Shots(), 0) << "pressed and released under the ad";

        Play(p.down);
        overlay->Close();
        game.World().Time().SetTimeScale(1.0f);
        game.Frames(1);
        Play(p.up);
        EXPECT_EQ(Shots(), 0) << "pressed under the ad, released after it went";
        EXPECT_FALSE(overlay->State().IsUp());

        Play(p.down);
        Play(p.up);
        EXPECT_EQ(Shots(), fired) << "the next press fires again";
        ClearShots();
    }
}

TEST_F(AdHoldsInputTest, ClickingTheAdsCloseButtonClosesItAndFiresNothing) {
    startAmmo = gun->CurrentAmmo();
    ShowAd();
    const engine::UiBox box = game.World()
                                  .Find("AdOverlay/FullScreen/Close")
                                  ->GetComponent<engine::UiRect>()
                                  ->ScreenBox();
    const engine::Vec2 close = (box.min + box.max) * 0.5f;
    Play(engine::InputScript()
             .Pointer(0, Kind::PointerDown, close)
             .Pointer(1, Kind::PointerUp, close));
    EXPECT_FALSE(overlay->State().IsUp());
    EXPECT_EQ(Shots(), 0) << "the click's release went with the ad";
}

TEST_F(AdHoldsInputTest, TheBackKeyClosesTheAdInsteadOfQuitting) {
    ShowAd();
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    EXPECT_FALSE(overlay->State().IsUp());
    EXPECT_FALSE(game.World().IsQuitRequested());
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, false));
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    EXPECT_TRUE(game.World().IsQuitRequested()) << "with no ad up it quits";
}

TEST(HeadlessAd, TheBackKeyClosesTheAdThatPlaysByItselfAndNeverQuitsFromUnderIt) {
    struct Case {
        const char* what;
        bool backKey;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"left to play out", false, {"reward", "closed"}},
        {"closed by the back key", true, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        auto& admob = platform::SimulatedAdNetworks::EnsureInstalled(game.World()).Admob();
        engine::Object owner;
        std::vector<std::string> events;
        auto ad = admob.CreateRewardedAd("unit");
        ad->OnUserEarnedReward.Add(
            owner, [&](const platform::admob::Reward&) { events.push_back("reward"); });
        ad->OnAdClosed.Add(owner, [&] { events.push_back("closed"); });
        ad->LoadAd(platform::admob::AdRequest());
        game.Seconds(0.5);
        ad->Show();
        game.Seconds(1.0);
        EXPECT_TRUE(game.Input().IsCaptured()) << "up, it holds the input";
        if (c.backKey) {
            game.Input().Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
        }
        game.Seconds(3.0);  // past the ad's own 3 s
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(game.World().IsQuitRequested());
        EXPECT_FALSE(game.Input().IsCaptured()) << "gone, it lets go";
    }
}

}  // namespace
}  // namespace game::test
