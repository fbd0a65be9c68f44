// The automatic gun on the two rigs that carry it in the "Game" scene, headless, played by
// scripted input: the full magazine, ammo rewards, its own out-of-bullets rule with the
// moving-bottle grace and the bonus flag, one outcome per level, the continue, and each point
// where it differs from the handgun it shares its loop with.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/level/GameUiController.h"
#include "game/level/LevelInfo.h"
#include "game/state/Constants.h"
#include "game/weapons/AutomaticGunScriptQTV.h"
#include "game/weapons/HandgunScriptQTV.h"
#include "game/weapons/SmoothMouseLook.h"
#include "game/world/RewardAnim.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AutomaticGunTest : public ::testing::Test {
protected:
    struct Setup {
        int weapon = 1;  // 0 handgun, 1 automatic gun, 2 rifle (automatic gun controller)
        int budget = 3;
        bool bonus = false;
    };

    /// Loads the scene with the weapon selected, presses the menu's play button, aims at the
    /// sky and lets the level settle.
    void Load(const Setup& s) {
        static constexpr const char* kRigs[] = {"HandgunRig", "AutomaticRig", "RifleRig"};
        game.Prefs().SetInt("preferancesSet", 1);
        game.Prefs().SetInt("player" + std::to_string(s.weapon), 1);
        game.Prefs().SetInt("selectedWeapon", s.weapon);
        game.Prefs().SetInt("isTutorialFinish", 1);
        game.Prefs().SetInt("startShooting", 1);
        game.Prefs().SetFloat("bonusValue", s.bonus ? 1.0f : 0.0f);
        ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        engine::GameObject* level =
            game.World().Find(s.bonus ? "BonusLevels/Bonus1" : "Levels/Level1");
        ASSERT_NE(level, nullptr);
        level->GetComponent<LevelInfo>()->BulletsInLevel = s.budget;
        // The bottles hold still unless a test moves them: their own checks then report
        // exactly what the test does.
        bottles = level->Xform().Find("Bottles");
        for (engine::Transform* child : bottles->Children()) {
            if (auto* body = child->Owner().GetComponent<engine::RigidBody>()) {
                body->SetKinematic(true);
            }
        }
        game.Frames(1);  // the shop switches the selected rig on
        const std::string rig = std::string("Players/") + kRigs[s.weapon];
        engine::GameObject* gunObject = game.World().Find(rig + "/Camera/Gun");
        ASSERT_NE(gunObject, nullptr) << rig;
        gun = gunObject->GetComponent<GunController>();
        camera = &game.World().Find(rig + "/Camera")->Xform();
        camera->Owner().GetComponent<SmoothMouseLook>()->SetEnabled(false);
        Click("UI/Menu/PlayButton");
        AimAtSky();
        game.Seconds(1.5);  // the start step's reload has passed
    }
    void Click(const std::string& path) {
        engine::GameObject* button = game.World().Find(path);
        ASSERT_NE(button, nullptr) << path;
        game.World().SendMessage(*button, engine::Button::kClick);
    }
    void AimAtSky() { camera->LookAt(camera->Position() + engine::Vec3(0, 1, -0.2f)); }
    void AimAt(const std::string& path) {
        const engine::Vec3 bottle = game.World().Find(path)->Xform().Position();
        camera->LookAt(bottle + engine::Vec3(0, 0.15f, 0));
    }
    /// Presses and releases the on-screen fire button; the shot goes off at the release.
    void Shoot(int shots = 1) {
        for (int i = 0; i < shots; ++i) {
            game.Input().Play(engine::InputScript().Press(0, "Fire1").Release(1, "Fire1"));
            game.Frames(2);
        }
    }
    void EmptyTheMagazine() {
        Shoot(gun->CurrentAmmo());
        ASSERT_EQ(gun->CurrentAmmo(), 0);
    }
    bool Shown(const std::string& path) { return game.World().Find(path) != nullptr; }
    /// Seconds of game time from now until the level is failed, at most `limit`; -1 if not.
    /// The bottles creep (a tenth of a millimetre a frame) for the first `movingFor` seconds,
    /// so their own checks report them moving.
    double SecondsUntilFailed(double limit, double movingFor = 0.0) {
        for (int frame = 0; frame < limit * 60; ++frame) {
            if (frame < movingFor * 60) {
                for (engine::Transform* bottle : bottles->Children()) {
                    bottle->Translate({1e-4f, 0, 0});
                }
            }
            game.Frames(1);
            if (Constants::isGameFail) {
                return (frame + 1) / 60.0;
            }
        }
        return -1.0;
    }

    GameWorld game;
    GunController* gun = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* bottles = nullptr;
};

TEST_F(AutomaticGunTest, TheMagazineStartsFullAndTheReserveFollowsTheLastRound) {
    struct Case {
        int weapon;
        int capacity;  // the rig's magazine
        float reloadDelay;
    };
    for (const Case& c : {Case{1, 20, 0.8f}, Case{2, 5, 1.2f}}) {
        game.Restart();
        Load({.weapon = c.weapon, .budget = 3});
        EXPECT_EQ(gun->CurrentAmmo(), c.capacity) << c.weapon;
        EXPECT_EQ(gun->TotalAmmo(), 3) << c.weapon;
        Shoot(c.capacity);
        EXPECT_EQ(gun->CurrentAmmo(), 0) << c.weapon;
        game.Seconds(c.reloadDelay - 0.1f);
        EXPECT_EQ(gun->CurrentAmmo(), 0) << c.weapon;
        game.Seconds(0.2);
        EXPECT_EQ(gun->CurrentAmmo(), 3) << c.weapon;
        EXPECT_EQ(gun->TotalAmmo(), 0) << c.weapon;
    }
}

TEST_F(AutomaticGunTest, ARewardGoesIntoTheMagazineAfterItsDelayAndBecomesItsCapacity) {
    Load({.budget = 9});
    Shoot(18);
    ASSERT_EQ(gun->CurrentAmmo(), 2);
    RewardAnim::AddAmmo.Raise(3);
    game.Seconds(AutomaticGunScriptQTV::kAddAmmoDelaySeconds - 2 * kFrame);
    EXPECT_EQ(gun->CurrentAmmo(), 2);
    game.Frames(3);
    EXPECT_EQ(gun->CurrentAmmo(), 5);
    EXPECT_EQ(gun->ammo, 5);
    // A later refill from the reserve fills up to the new capacity.
    Shoot(5);
    game.Seconds(1.0);
    EXPECT_EQ(gun->CurrentAmmo(), 5);
    EXPECT_EQ(gun->TotalAmmo(), 4);

    // Two rewards in a row add their own counts; a disabled gun takes none.
    RewardAnim::AddAmmo.Raise(1);
    RewardAnim::AddAmmo.Raise(2);
    game.Seconds(0.4);
    EXPECT_EQ(gun->CurrentAmmo(), 8);
    gun->SetEnabled(false);
    RewardAnim::AddAmmo.Raise(4);
    game.Seconds(0.4);
    gun->SetEnabled(true);
    game.Seconds(0.4);
    EXPECT_EQ(gun->CurrentAmmo(), 8);
}

TEST_F(AutomaticGunTest, ARewardThatReachesAnEmptyGunKeepsTheLevelGoing) {
    Load({.budget = 0});
    EmptyTheMagazine();
    RewardAnim::AddAmmo.Raise(3);
    game.Seconds(3.0);
    EXPECT_EQ(gun->CurrentAmmo(), 3);
    EXPECT_FALSE(Constants::isGameFail) << "the routines find rounds in the magazine";
}

TEST_F(AutomaticGunTest, ABadRewardCountIsLoggedAndAddsNothing) {
    Load({.budget = 0});
    engine::LogCapture log;
    RewardAnim::AddAmmo.Raise(-7);
    game.Seconds(0.4);
    EXPECT_EQ(gun->CurrentAmmo(), 20);
    EXPECT_TRUE(log.Contains("AutomaticGunScriptQTV: an ammo reward of -7; adding none"));
}

TEST_F(AutomaticGunTest, OutOfBulletsItDecidesAtOnceByTheBonusFlagAndTheMovingBottles) {
    struct Case {
        const char* label;
        bool bonusLevel;    // the stored meter is full: the automatic gun does not read it
        bool getBonus;      // the play controller's bonus flag
        double movingFor;   // seconds a bottle is reported moving after the magazine emptied
        double failAfter;   // earliest failure, seconds after the magazine emptied; -1: none
        double failBefore;  // latest
    };
    // The rig reloads after 0.8 s; the empty-magazine reload motion then runs 1.5 s before the
    // next routine can start, so checks come about 2.3 s apart.
    const Case cases[] = {
        {"no bottle moving: failure at the first check, no extra wait", false, false, 0, 0.75, 0.9},
        {"a bottle stops moving after 2 s: the next check fails", false, false, 2.0, 2.0, 4.0},
        {"a bottle never stops: failure once it has moved for 5 s", false, false, 100, 5.8, 8.5},
        {"the bonus flag completes instead", false, true, 0, -1, -1},
        {"a full stored meter alone does not", true, false, 0, 0.75, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game.Restart();
        Load({.budget = 0, .bonus = c.bonusLevel});
        Constants::getBonus = c.getBonus;
        EmptyTheMagazine();
        const double failedAt = SecondsUntilFailed(9.0, c.movingFor);
        if (c.failAfter < 0) {
            EXPECT_EQ(failedAt, -1.0);
            EXPECT_TRUE(Constants::isGameComplete);
            EXPECT_TRUE(Shown("UI/CompleteDialog"));
            continue;
        }
        EXPECT_GE(failedAt, c.failAfter);
        EXPECT_LE(failedAt, c.failBefore);
        EXPECT_FALSE(Constants::isGameComplete);
    }
}

TEST_F(AutomaticGunTest, OnceTheLevelIsMarkedCompleteNoRoutineFailsIt) {
    Load({.budget = 0});
    EmptyTheMagazine();
    // As the last round's shot at the last bottle marks it, while the slow-motion bullet flies.
    Constants::isGameComplete = true;
    game.Seconds(6.0);
    EXPECT_FALSE(Constants::isGameFail);
    EXPECT_FALSE(Shown("UI/FailDialog"));
}

TEST_F(AutomaticGunTest, AContinueRefillsTheEmptyMagazineFromFiveBullets) {
    Load({.budget = 0});
    EmptyTheMagazine();
    ASSERT_GT(SecondsUntilFailed(2.0), 0.0);
    game.Seconds(2.5);
    ASSERT_TRUE(Shown("UI/FailDialog"));
    GameUiController::instance.Get()->ContinueOnVideo();
    EXPECT_FALSE(Constants::isGameFail);
    EXPECT_EQ(gun->TotalAmmo(), 5);
    game.Seconds(3.0);
    EXPECT_EQ(gun->CurrentAmmo(), 5);
    EXPECT_EQ(gun->TotalAmmo(), 0);
}

TEST_F(AutomaticGunTest, TheAimSoundPlaysAtEveryAimOnlyForTheAutomaticGun) {
    for (const auto& [weapon, plays] : {std::pair{1, 3}, std::pair{0, 1}}) {
        game.Restart();
        Load({.weapon = weapon, .budget = 7});
        for (int aim = 0; aim < 3; ++aim) {
            game.Input().Play(engine::InputScript()
                                  .Pointer(0, engine::InputScript::Kind::PointerDown, {960, 540},
                                           engine::MouseButton::Right)
                                  .Pointer(20, engine::InputScript::Kind::PointerUp, {960, 540},
                                           engine::MouseButton::Right));
            game.Frames(30);
        }
        int aimSounds = 0;
        for (const auto& r : game.World().Service<engine::AudioEngine>()->Recorder()->Records()) {
            aimSounds += r.clip == "Aim";
        }
        EXPECT_EQ(aimSounds, plays) << weapon;
    }
}

TEST_F(AutomaticGunTest, WhatTheAutomaticGunLeavesOutOfTheHandgunsLoop) {
    // Code defaults.
    EXPECT_EQ(AutomaticGunScriptQTV().aimFov, 25.0f);
    EXPECT_EQ(HandgunScriptQTV().aimFov, 15.0f);
    EXPECT_EQ(AutomaticGunScriptQTV().totalAmmo, 0);
    EXPECT_EQ(HandgunScriptQTV().totalAmmo, 9);

    Load({.budget = 0});
    engine::LogCapture log;
    AimAt("Levels/Level1/Bottles/Bottle1");
    game.Frames(1);
    Shoot();
    EXPECT_EQ(log.Count("not hit to object"), 0) << "an ordinary shot writes no line";
    EmptyTheMagazine();
    game.Seconds(0.5);
    const engine::Animator* anim = gun->Owner().GetComponent<engine::Animator>();
    EXPECT_EQ(anim->LayerWeight(1), 0.0f) << "no empty-magazine pose";
    EXPECT_FALSE(anim->GetBool("Out Of Ammo Slider"));
    EXPECT_EQ(game.World().Find("UI/HUD/Ammo/Slider")->GetComponent<engine::Slider>()->MaxValue(),
              7.0f)
        << "the slider keeps the scene's maximum";
}

TEST_F(AutomaticGunTest, TheHandgunTakesNoAmmoReward) {
    Load({.weapon = 0, .budget = 3});
    ASSERT_EQ(gun->CurrentAmmo(), 3);
    RewardAnim::AddAmmo.Raise(4);
    game.Seconds(0.5);
    EXPECT_EQ(gun->CurrentAmmo(), 3);
}

}  // namespace
}  // namespace game::test
