// The handgun in the whole "Game" scene, headless, played by scripted input: magazine and
// reserve, shots by what the ray meets, the tutorial permission, the out-of-bullets decision
// with the moving-bottle grace, the bonus completion, time scale 0, run, R and autoReload off.

#include <gtest/gtest.h>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/level/LevelInfo.h"
#include "game/state/Constants.h"
#include "game/weapons/BulletMover.h"
#include "game/weapons/HandgunScriptQTV.h"
#include "game/weapons/SmoothMouseLook.h"
#include "game/world/BottleExplosion.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

class HandgunTest : public ::testing::Test {
protected:
    struct Setup {
        int budget = 4;
        bool tutorialDone = true;
        bool bonus = false;
        bool autoReload = true;
    };

    /// Loads the scene with colliders on the level's bottles and a wall behind them, runs the
    /// first frame and presses the menu's play button.
    void Load(const Setup& s) {
        game.Prefs().SetInt("preferancesSet", 1);
        game.Prefs().SetInt("player0", 1);
        game.Prefs().SetInt("isTutorialFinish", s.tutorialDone ? 1 : 0);
        game.Prefs().SetInt("startShooting", s.tutorialDone ? 1 : 0);
        game.Prefs().SetFloat("bonusValue", s.bonus ? 1.0f : 0.0f);
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        const std::string level = s.bonus ? "BonusLevels/Bonus1" : "Levels/Level1";
        engine::GameObject* root = game.World().Find(level);
        ASSERT_NE(root, nullptr);
        root->GetComponent<LevelInfo>()->BulletsInLevel = s.budget;
        std::vector<engine::Transform*> bottles;
        for (engine::Transform* child : root->Xform().Find("Bottles")->Children()) {
            auto& box = child->Owner().AddComponent<engine::BoxCollider>();
            box.SetSize({0.12f, 0.3f, 0.12f});
            box.SetCenter({0, 0.15f, 0});
        }
        engine::GameObject& wall = game.World().CreateObject("Wall");
        wall.Xform().SetPosition(root->Xform().TransformPoint({0, 1.5f, -3}));
        wall.AddComponent<engine::BoxCollider>().SetSize({20, 6, 0.2f});
        gun = game.World().Find("Players/HandgunRig/Camera/Gun")->GetComponent<HandgunScriptQTV>();
        gun->autoReload = s.autoReload;
        camera = &game.World().Find("Players/HandgunRig/Camera")->Xform();
        camera->Owner().GetComponent<SmoothMouseLook>()->SetEnabled(false);
        game.Frames(1);
        Click("UI/Menu/PlayButton");
    }
    void Click(const std::string& path) {
        engine::GameObject* button = game.World().Find(path);
        ASSERT_NE(button, nullptr) << path;
        game.World().SendMessage(*button, engine::Button::kClick);
    }
    void AimAt(const std::string& path) {
        const engine::Vec3 bottle = game.World().Find(path)->Xform().Position();
        camera->LookAt(bottle + engine::Vec3(0, 0.15f, 0));
    }
    void AimAtSky() { camera->LookAt(camera->Position() + engine::Vec3(0, 1, -0.2f)); }
    void AimAtWall() { camera->LookAt(camera->Position() + engine::Vec3(0, 1.2f, -1)); }
    /// Presses and releases the on-screen fire button; the shot goes off at the release.
    void Shoot() {
        game.Input().Play(engine::InputScript().Press(0, "Fire1").Release(1, "Fire1"));
        game.Frames(2);
    }
    void Key(engine::Key key) {
        game.Input().Play(engine::InputScript().Keyboard(0, key, true).Keyboard(1, key, false));
        game.Frames(2);
    }
    int Bullets() {
        int n = 0;
        for (engine::GameObject* root : game.World().Roots()) {
            n += root->Name() == "PlayerBullet" ? 1 : 0;
        }
        return n;
    }
    std::string Label(const std::string& path) {
        return game.World().Find(path)->GetComponent<engine::Label>()->Text();
    }
    bool Shown(const std::string& path) { return game.World().Find(path) != nullptr; }
    /// The first automatic reload (0.6 s) and its reload animation (1.5 s) are over.
    void AwaitLoaded() { game.Seconds(2.3); }

    GameWorld game;
    HandgunScriptQTV* gun = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(HandgunTest, TheAutomaticReloadFillsTheMagazineFromTheBudget) {
    struct Case {
        int budget;
        int firstFill;
        int reserveAfter;
        int secondFill;
    };
    for (const Case c : {Case{3, 3, 0, 0}, Case{9, 7, 2, 2}}) {
        game.Restart();
        Load({.budget = c.budget});
        EXPECT_EQ(Label("UI/HUD/Ammo/Weapon"), "OUT OF AMMO") << c.budget;
        EXPECT_EQ(gun->CurrentAmmo(), 0);
        game.Seconds(0.7);  // the rig's autoReloadDelay is 0.6 s
        EXPECT_EQ(gun->CurrentAmmo(), c.firstFill) << c.budget;
        EXPECT_EQ(gun->TotalAmmo(), c.reserveAfter);
        EXPECT_EQ(Label("UI/HUD/Ammo/Weapon"), "PISTOL");
        EXPECT_EQ(Label("UI/HUD/Ammo/Reserve"), std::to_string(c.reserveAfter));
        auto* tween =
            game.World().Find("UI/HUD/Ammo/Slider")->GetComponent<engine::TweenAnimation>();
        EXPECT_EQ(tween->IsPlaying(), c.reserveAfter == 0) << "the low-ammo pulse";
        if (c.secondFill > 0) {
            AwaitLoaded();
            AimAtSky();
            for (int i = 0; i < c.firstFill; ++i) {
                Shoot();
            }
            EXPECT_EQ(gun->CurrentAmmo(), 0);
            game.Seconds(0.7);
            EXPECT_EQ(gun->CurrentAmmo(), c.secondFill);
            EXPECT_EQ(gun->TotalAmmo(), 0);
        }
    }
}

TEST_F(HandgunTest, AShotDependsOnWhatTheRayMeets) {
    struct Case {
        const char* aim;   // "sky", or a bottle of the level
        int brokenBefore;  // bottles counted as hit before the shot
        int bullets;
        int notHitLines;
        bool lastBottle;
    };
    for (const Case& c :
         {Case{"sky", 0, 0, 0, false}, Case{"Levels/Level1/Bottles/Bottle1", 0, 1, 1, false},
          Case{"Levels/Level1/Bottles/Bottle3", 2, 0, 0, true}}) {
        game.Restart();
        Load({.budget = 7});
        AwaitLoaded();
        Constants::targetHitCounter = c.brokenBefore;
        std::string(c.aim) == "sky" ? AimAtSky() : AimAt(c.aim);
        game.Frames(1);
        engine::LogCapture log;
        Shoot();
        EXPECT_EQ(gun->CurrentAmmo(), 6) << c.aim;
        EXPECT_EQ(Constants::totalBulletUsedInLevel, 1) << c.aim;
        EXPECT_EQ(log.Count("not hit to object"), c.notHitLines) << c.aim;
        EXPECT_EQ(Constants::isGameComplete, c.lastBottle) << c.aim;
        if (!c.lastBottle) {
            EXPECT_EQ(Bullets(), c.bullets) << c.aim;
            continue;
        }
        // The slow-motion rig was made instead of a bullet and sent the hit point; every tween
        // is gone, and no further shot goes off although rounds are left.
        EXPECT_EQ(Bullets(), 0) << c.aim;
        const engine::GameObject* rig = game.World().Find("SlowMotionBullet");
        ASSERT_NE(rig, nullptr) << "the slow-motion copy";
        EXPECT_GT(rig->GetComponent<BulletMover>()->StartDistance(), 0.0f)
            << "BulletFire reached the copy";
        auto* tween =
            game.World().Find("UI/HUD/Ammo/Slider")->GetComponent<engine::TweenAnimation>();
        EXPECT_FALSE(tween->IsPlaying());
        Shoot();
        EXPECT_EQ(gun->CurrentAmmo(), 6);
    }
}

TEST_F(HandgunTest, DuringTheTutorialOnlyAShotAtABottleGoesOff) {
    Load({.budget = 7, .tutorialDone = false});
    AwaitLoaded();
    AimAtWall();
    game.Frames(1);
    Shoot();
    EXPECT_EQ(gun->CurrentAmmo(), 7) << "startShooting was just stored 0";
    EXPECT_EQ(game.Prefs().GetInt("startShooting"), 0);
    AimAt("Levels/Level1/Bottles/Bottle2");
    game.Frames(1);
    Shoot();
    EXPECT_EQ(gun->CurrentAmmo(), 6);
}

TEST_F(HandgunTest, OutOfBulletsFailsAfterTheDelayWithGraceForAMovingBottle) {
    struct Case {
        const char* label;
        double movingFor;  // seconds a bottle is reported moving after the last shot
        double failAt;     // seconds after the last shot
    };
    // Delay 0.6 s, then the 1 s wait. Each check replays the empty-magazine reload motion
    // (1.5 s), and no check starts while it plays, so the checks after the first come at about
    // 3.3 s and 6.0 s: a bottle that stops at 2 s fails 1 s after the 3.3 s check; one that
    // never stops fails at the first check after 5 s of movement.
    for (const Case& c : {Case{"still", 0.0, 1.6}, Case{"moving 2 s", 2.0, 4.33},
                          Case{"never stops", 100.0, 6.05}}) {
        game.Restart();
        Load({.budget = 1});
        AwaitLoaded();
        // The test says when a bottle is moving: the bottles' own checks would overwrite it.
        std::vector<engine::GameObject*> bottles;
        game.World().FindAllWithTag("Bottle", bottles);
        for (engine::GameObject* bottle : bottles) {
            if (auto* b = bottle->GetComponent<BottleExplosion>()) {
                b->StopAllRoutines();
            }
        }
        AimAtSky();
        Shoot();
        ASSERT_EQ(gun->CurrentAmmo(), 0);
        engine::LogCapture log;
        double failedAt = -1.0;
        for (int frame = 0; frame < 8 * 60 && failedAt < 0; ++frame) {
            Constants::bollteIsMovingOrNot = frame < c.movingFor * 60;
            game.Frames(1);
            if (Constants::isGameFail) {
                failedAt = (frame + 1) / 60.0;
            }
        }
        EXPECT_NEAR(failedAt, c.failAt, 0.1) << c.label;
        EXPECT_GE(log.Count("Game Fail bottle moving: "), 1) << c.label;
        Constants::bollteIsMovingOrNot = false;
    }
}

TEST_F(HandgunTest, ABonusLevelCompletesOnceWhenItsBulletsRunOut) {
    Load({.budget = 1, .bonus = true});
    AwaitLoaded();
    AimAtSky();
    Shoot();
    game.Seconds(2.0);
    EXPECT_TRUE(Constants::isGameComplete);
    EXPECT_FALSE(Constants::isGameFail);
    game.Seconds(1.0);
    EXPECT_TRUE(Shown("UI/CompleteDialog"));
    EXPECT_FALSE(Shown("UI/FailDialog"));
}

TEST_F(HandgunTest, AtTimeScaleZeroShotsFireButNoReloadAdvances) {
    Load({.budget = 9});
    AwaitLoaded();
    Key(engine::Key::Alpha5);
    EXPECT_EQ(game.World().Time().TimeScale(), 0.0f);
    EXPECT_EQ(Label("UI/HUD/TimeScale"), "0.0");
    AimAtSky();
    for (int i = 0; i < 7; ++i) {
        Shoot();
    }
    EXPECT_EQ(gun->CurrentAmmo(), 0);
    game.Seconds(3.0);
    EXPECT_EQ(gun->CurrentAmmo(), 0) << "no reload at time scale 0";
    Key(engine::Key::Alpha1);
    game.Seconds(0.7);
    EXPECT_EQ(gun->CurrentAmmo(), 2);
}

TEST_F(HandgunTest, RunningBlocksAimAndFireFromTheNextFrame) {
    Load({.budget = 7});
    AwaitLoaded();
    AimAtSky();
    auto* cam = camera->Owner().GetComponent<engine::Camera>();
    game.Input().Play(engine::InputScript()
                          .Keyboard(0, engine::Key::W, true)
                          .Keyboard(0, engine::Key::LeftShift, true)
                          .Pointer(0, engine::InputScript::Kind::PointerDown, {960, 540},
                                   engine::MouseButton::Right)
                          .Press(2, "Fire1")
                          .Release(3, "Fire1"));
    game.Frames(30);
    EXPECT_EQ(gun->CurrentAmmo(), 7) << "no shot while running";
    EXPECT_NEAR(cam->FieldOfView(), 40.0f, 0.5f) << "no zoom while running";
    game.Input().Play(engine::InputScript()
                          .Keyboard(0, engine::Key::W, false)
                          .Keyboard(0, engine::Key::LeftShift, false));
    game.Frames(30);
    EXPECT_LT(cam->FieldOfView(), 30.0f) << "Fire2 still held: the gun zooms once running stops";
}

TEST_F(HandgunTest, TheRKeyFillsTheMagazineForFreeAndAutoReloadOffNeverDecides) {
    Load({.budget = 2, .autoReload = false});
    AwaitLoaded();
    EXPECT_EQ(gun->CurrentAmmo(), 2) << "the start step's reload runs even with autoReload off";
    AimAtSky();
    Shoot();
    Shoot();
    game.Seconds(3.0);
    EXPECT_EQ(gun->CurrentAmmo(), 0);
    EXPECT_FALSE(Constants::isGameFail) << "no out-of-bullets decision without autoReload";
    Key(engine::Key::R);
    EXPECT_EQ(gun->CurrentAmmo(), 7);
    EXPECT_EQ(gun->TotalAmmo(), 0);
}

TEST_F(HandgunTest, AWholeLevelPlayedToTheFailureDialogStoresThePlay) {
    Load({.budget = 4});
    EXPECT_TRUE(Shown("UI/HUD/FireButton"));
    AwaitLoaded();
    AimAtSky();
    for (int i = 0; i < 4; ++i) {
        Shoot();
    }
    game.Seconds(1.7 + 2.1);
    EXPECT_TRUE(Shown("UI/FailDialog"));
    EXPECT_EQ(game.Prefs().GetInt("gamePlayTimes"), 1);
    EXPECT_EQ(game.Prefs().GetInt("CurrentLevel"), 0);
    EXPECT_EQ(Constants::totalBulletUsedInLevel, 4);
}

}  // namespace
}  // namespace game::test
