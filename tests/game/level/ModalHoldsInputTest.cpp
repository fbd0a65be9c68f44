// Whatever covers the play holds the game's input while it is up: under every modal (the
// pause, completion and failure dialogs, the shop, the settings panel, the loading screen, the
// review card, a full-screen ad; the consent dialog on the splash) no key, press or swipe
// reaches a gun, the aim or the game's keys, and nothing held across it fires when it goes.
// The modal's own buttons still work; the back key still quits under a dialog and closes an
// ad instead.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/level/LevelInfo.h"
#include "game/weapons/HandgunScriptQTV.h"
#include "game/weapons/SmoothMouseLook.h"
#include "game/world/PlayerProjectileSpawner.h"
#include "game/world/ProjectileBehaviour.h"
#include "platform/review/ReviewCard.h"
#include "platform/sim/AdOverlay.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "tests/support/GameWorld.h"
#include "tests/support/UiPointer.h"

namespace game::test {
namespace {

using Kind = engine::InputScript::Kind;

/// A child of an active object, shown or hidden (World::Find sees active objects only).
engine::GameObject& ChildOf(engine::World& world, const char* parent, std::string_view name) {
    // The parent must exist and be active, as its lookup result is used at once. Walking its
    // children by index then reaches hidden ones too, but only direct children, not deeper ones.
    const engine::Transform& p = world.Find(parent)->Xform();
    for (size_t i = 0; i < p.ChildCount(); ++i) {
        if (p.Child(i).Owner().Name() == name) {
            return p.Child(i).Owner();
        }
    }
    // A miss fails the test without stopping it, and the parent comes back so that the reference
    // is still valid. Later failures in the same test may just follow from this one.
    ADD_FAILURE() << parent << " has no child " << name;
    return *world.Find(parent);
}

class ModalHoldsInputTest : public ::testing::Test {
protected:
    /// The game scene with a loaded handgun aimed at a wall (its view's swipe angles add up
    /// but do not turn it), a platform-"Fire1" launcher, and the desktop ad overlay.
    ModalHoldsInputTest() {
        game.Prefs().SetInt("preferancesSet", 1);
        game.Prefs().SetInt("player0", 1);
        game.Prefs().SetInt("isTutorialFinish", 1);
        game.Prefs().SetInt("startShooting", 1);
        overlay = &platform::AdOverlay::Install(game.World());
        EXPECT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
        gun = game.World().Find("Players/HandgunRig/Camera/Gun")->GetComponent<HandgunScriptQTV>();
        engine::Transform& camera = game.World().Find("Players/HandgunRig/Camera")->Xform();
        look = camera.Owner().GetComponent<SmoothMouseLook>();
        look->thirdPerson = true;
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
        game.World().SendMessage(*game.World().Find("UI/Menu/PlayButton"), engine::Button::kClick);
        game.Seconds(2.3);  // the first automatic reload and its animation
    }

    // One input split into two scripts, so that a test can show or close a modal between the press
    // and the release.
    struct Press {
        const char* what;
        engine::InputScript down;
        engine::InputScript up;
        bool holds = true;  ///< false: two moves, nothing held between them
    };
    // These inputs between them reach both guns, the handgun and the launcher. How many shots one
    // press yields is measured by the test, not assumed here.
    static std::vector<Press> Presses() {
        // This comes to (1690, 850), 230 short of 1920 and of 1080, so it finds the button only in
        // a view of that size.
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
    // Two frames are enough for scripts whose steps are numbered 0 and 1. A script with a later
    // step would need more frames before its effect could be checked.
    void Play(const engine::InputScript& script) {
        game.Input().Play(script);
        game.Frames(2);
    }
    /// Shots of either gun so far: rounds the handgun spent, projectiles the launcher fired.
    int Shots() {
        // One list is handed to the call for every root, so the total relies on each call adding
        // to it rather than starting it afresh.
        std::vector<ProjectileBehaviour*> projectiles;
        for (engine::GameObject* root : game.World().Roots()) {
            root->GetComponentsInChildren(projectiles);
        }
        // With startAmmo 8, seven rounds left and one projectile alive, this gives 1 + 1 = 2. A
        // reload or a projectile that has already gone would lower the sum, so count soon after
        // the press.
        return (startAmmo - gun->CurrentAmmo()) + static_cast<int>(projectiles.size());
    }
    // Brings Shots() back to zero between checks. The new baseline is read after the wait, and the
    // projectiles must be gone too, since both halves of the sum count.
    void ClearShots() {
        for (engine::GameObject* root : game.World().Roots()) {
            if (root->GetComponent<ProjectileBehaviour>()) {
                game.World().Destroy(*root);
            }
        }
        game.Seconds(0.5);  // the slide comes back
        startAmmo = gun->CurrentAmmo();
    }
    // The frame lets the ad come up before a test sends its next input.
    void ShowAd() {
        overlay->ShowFullScreen({"AdMob", "Interstitial", false}, {}, {});
        game.Frames(1);
    }

    /// What the game's input can change: the gun's rounds, animation and pose, the time scale,
    /// the view's swipe angles and the objects shot or thrown.
    struct GameState {
        int ammo = 0;
        // Anything shot or thrown into the world as a top-level object raises this count, whatever
        // its type.
        size_t roots = 0;
        float timeScale = 0.0f;
        std::string animation;
        bool walk = false;
        bool run = false;
        bool aim = false;
        bool holster = false;
        engine::Vec2 look{0.0f};
        engine::Vec3 gunPosition{0.0f};

        // The time scale is compared exactly because it is set to fixed values. The swipe angles
        // and the gun's position are computed each frame, so they get a small tolerance against
        // rounding.
        bool operator==(const GameState& o) const {
            return ammo == o.ammo && roots == o.roots && timeScale == o.timeScale &&
                   animation == o.animation && walk == o.walk && run == o.run && aim == o.aim &&
                   holster == o.holster && glm::distance(look, o.look) < 1e-4f &&
                   glm::distance(gunPosition, o.gunPosition) < 1e-4f;
        }
        // gtest uses this to print both snapshots in readable form when a comparison fails.
        friend std::ostream& operator<<(std::ostream& out, const GameState& s) {
            return out << "ammo " << s.ammo << ", " << s.roots << " roots, time scale "
                       << s.timeScale << ", \"" << s.animation << "\" walk " << s.walk << " run "
                       << s.run << " aim " << s.aim << " holster " << s.holster << ", look "
                       << s.look.x << "," << s.look.y << ", gun at " << s.gunPosition.x << ","
                       << s.gunPosition.y;
        }
    };
    // The values are listed in the order of GameState's fields, so a field added or moved there
    // must be added or moved here as well. The animation name is taken from layer 0 alone.
    GameState State() {
        const engine::Animator* anim = gun->Owner().GetComponent<engine::Animator>();
        return {gun->CurrentAmmo(),
                game.World().Roots().size(),
                game.World().Time().TimeScale(),
                std::string(anim->CurrentStateName(0)),
                anim->GetBool("Walk"),
                anim->GetBool("Run"),
                anim->GetBool("Aim"),
                anim->GetBool("Holster"),
                {look->rotationX, look->rotationY},
                gun->Xform().LocalPosition()};
    }
    /// Back to a gun at rest: what a press threw or spawned goes, animations play out, the
    /// time scale is one no key sets.
    void Settle(size_t roots) {
        // Full speed comes first because a number key may have slowed or stopped time. At scale
        // 0.1, four seconds of frames would move the animations on by only 0.4 s.
        game.World().Time().SetTimeScale(1.0f);
        game.Seconds(4.0);
        // New roots are taken to be at the end of the list, so removing from the back spares the
        // scene, the wall and the launcher. The frame after each removal lets the list shrink
        // before its size is read again.
        while (game.World().Roots().size() > roots) {
            game.World().Destroy(*game.World().Roots().back());
            game.Frames(1);
        }
        // The number keys set 1, 0.5, 0.25, 0.1 and 0. Were the resting scale 1, pressing 1 would
        // change nothing and the check that it acts with nothing up would fail.
        game.World().Time().SetTimeScale(0.75f);
        game.Frames(2);
    }

    /// Every game input of both sources: each key the game reads, the platform pointer's
    /// buttons and motion, the on-screen fire button and a swipe on the play area.
    static std::vector<Press> GameInputs() {
        std::vector<Press> inputs = Presses();
        struct KeyRow {
            const char* what;
            engine::Key key;
        };
        const KeyRow keys[] = {
            {"1 (time scale 1)", engine::Key::Alpha1},
            {"2 (time scale 0.5)", engine::Key::Alpha2},
            {"3 (time scale 0.25)", engine::Key::Alpha3},
            {"4 (time scale 0.1)", engine::Key::Alpha4},
            {"5 (time scale 0)", engine::Key::Alpha5},
            {"R (reload)", engine::Key::R},
            {"T (inspect)", engine::Key::T},
            {"E (holster)", engine::Key::E},
            {"Q (knife)", engine::Key::Q},
            {"F (knife)", engine::Key::F},
            {"G (grenade)", engine::Key::G},
            {"W (walk)", engine::Key::W},
            {"A (walk)", engine::Key::A},
            {"S (walk)", engine::Key::S},
            {"D (walk)", engine::Key::D},
        };
        for (const KeyRow& k : keys) {
            inputs.push_back({k.what, engine::InputScript().Keyboard(0, k.key, true),
                              engine::InputScript().Keyboard(0, k.key, false)});
        }
        // Shift goes down before W and comes up after it, so W is never held without Shift.
        inputs.push_back({"W with left Shift (run)",
                          engine::InputScript()
                              .Keyboard(0, engine::Key::LeftShift, true)
                              .Keyboard(0, engine::Key::W, true),
                          engine::InputScript()
                              .Keyboard(0, engine::Key::W, false)
                              .Keyboard(0, engine::Key::LeftShift, false)});
        const engine::Vec2 play(900, 500);
        inputs.push_back(
            {"the right mouse button (zoom)",
             engine::InputScript().Pointer(0, Kind::PointerDown, play, engine::MouseButton::Right),
             engine::InputScript().Pointer(0, Kind::PointerUp, play, engine::MouseButton::Right)});
        // No button is involved: the first script moves to (900, 500) and the second to (1200,
        // 800). The second move is what the test sees as letting go.
        inputs.push_back({"the pointer moving (the gun's sway)",
                          engine::InputScript().Pointer(0, Kind::PointerMove, play),
                          engine::InputScript().Pointer(0, Kind::PointerMove, play + 300.0f),
                          false});
        // The move comes one step after the press, so it is a drag from (900, 500) to (1050, 650).
        // The release is at that same end point and adds no further motion.
        inputs.push_back({"a swipe on the play area (the aim)",
                          engine::InputScript()
                              .Pointer(0, Kind::PointerDown, play)
                              .Pointer(1, Kind::PointerMove, play + 150.0f),
                          engine::InputScript().Pointer(0, Kind::PointerUp, play + 150.0f)});
        return inputs;
    }

    // Hides how each modal is raised and taken down, so the test can treat scene panels, the
    // review card and the ad alike.
    struct Modal {
        const char* what;
        std::function<void(bool)> show;
    };
    // The functions returned hold the fixture and pointers to scene objects, so they may be used
    // only while this fixture and the loaded scene live.
    std::vector<Modal> Modals() {
        std::vector<Modal> modals;
        for (const char* name : {"PauseDialog", "CompleteDialog", "FailDialog", "ShopPanel",
                                 "SettingsPanel", "Loading"}) {
            engine::GameObject* modal = &ChildOf(game.World(), "UI", name);
            // The pointer is captured by copy, as the loop variable is gone by the time the
            // function runs.
            modals.push_back({name, [modal](bool shown) { modal->SetActive(shown); }});
        }
        modals.push_back(
            {"the review card", [this](bool shown) { shown ? card.Show() : card.Close(); }});
        // No frame runs here, unlike in ShowAd(). The test runs one itself after showing any
        // modal.
        modals.push_back({"a full-screen ad", [this](bool shown) {
                              shown ? overlay->ShowFullScreen({"AdMob", "Interstitial", false}, {},
                                                              {})
                                    : overlay->Close();
                          }});
        return modals;
    }

    // The world must stay declared before the review card, which is built from it: members are
    // built in this order and destroyed in reverse.
    GameWorld game;
    platform::AdOverlay* overlay = nullptr;
    HandgunScriptQTV* gun = nullptr;
    SmoothMouseLook* look = nullptr;
    platform::ReviewCard card{game.World()};
    int startAmmo = 0;
};

// Each press is tried four ways: with no ad, wholly under one, held while it closes, and afresh
// afterwards. The first gives the number to expect from a working press, without which the zeros
// would prove nothing.
TEST_F(ModalHoldsInputTest, NoPressReachesAGunWhileAnAdIsUpNorFiresOnReleaseAfterIt) {
    for (const Press& p : Presses()) {
        SCOPED_TRACE(p.what);
        startAmmo = gun->CurrentAmmo();
        // A handgun press is fired for real twice in this loop, at the start and at the end.
        // Beginning above 2 means that, at one round each, the magazine does not run empty in
        // between.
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
        // This frame runs with the key still down and the ad gone, which is when a held key could
        // be mistaken for a new press.
        game.Frames(1);
        Play(p.up);
        EXPECT_EQ(Shots(), 0) << "pressed under the ad, released after it went";
        EXPECT_FALSE(overlay->State().IsUp());

        Play(p.down);
        Play(p.up);
        // Matching the first count shows that the input works fully again, with no shot lost and
        // none left over from the ad.
        EXPECT_EQ(Shots(), fired) << "the next press fires again";
        ClearShots();
    }
}

TEST_F(ModalHoldsInputTest, ClickingTheAdsCloseButtonClosesItAndFiresNothing) {
    startAmmo = gun->CurrentAmmo();
    ShowAd();
    const engine::UiBox box = game.World()
                                  .Find("AdOverlay/FullScreen/Close")
                                  ->GetComponent<engine::UiRect>()
                                  ->ScreenBox();
    // The middle of the button's actual box is used, so the test follows the layout: corners
    // (1800, 40) and (1880, 120) would give (1840, 80).
    const engine::Vec2 close = (box.min + box.max) * 0.5f;
    Play(engine::InputScript()
             .Pointer(0, Kind::PointerDown, close)
             .Pointer(1, Kind::PointerUp, close));
    EXPECT_FALSE(overlay->State().IsUp());
    EXPECT_EQ(Shots(), 0) << "the click's release went with the ad";
}

TEST_F(ModalHoldsInputTest, NoGameInputReachesTheGameUnderAnyModalNorFiresOnItsClose) {
    game.World().Time().SetTimeScale(0.75f);
    game.Frames(2);
    // Counted before any input is sent but after the wall and launcher exist, so Settle() leaves
    // those two standing.
    const size_t roots = game.World().Roots().size();
    const std::vector<Modal> modals = Modals();
    for (const Press& p : GameInputs()) {
        SCOPED_TRACE(p.what);
        const GameState rest = State();
        Play(p.down);
        const GameState pressed = State();
        Play(p.up);
        // Either moment will do, since some inputs show only while held and others only once let
        // go. An input that did nothing even here would pass every check under a modal for the
        // wrong reason.
        ASSERT_TRUE(!(pressed == rest) || !(State() == rest)) << "with nothing up it acts";
        Settle(roots);
        // The holster is a toggle, so waiting does not undo it and a second press is needed. The
        // std::string makes this compare the text and not two pointers.
        if (p.what == std::string("E (holster)")) {
            Play(p.down);  // and back out of the holster
            Play(p.up);
            Settle(roots);
        }

        for (const Modal& m : modals) {
            SCOPED_TRACE(m.what);
            m.show(true);
            game.Frames(1);
            // Taken once the modal is up, so that a change made by showing it is not blamed on the
            // input.
            const GameState before = State();
            Play(p.down);
            EXPECT_EQ(State(), before) << "pressed under it";
            Play(p.up);
            EXPECT_EQ(State(), before) << "let go under it";

            if (!p.holds) {
                m.show(false);
                continue;  // a move after the modal went is the player's again
            }
            // The input is now held across the close. Both checks below use the snapshot from
            // under the modal, so closing it must leave the game's state alone too.
            Play(p.down);
            m.show(false);
            game.Frames(1);
            EXPECT_EQ(State(), before) << "held as it went";
            Play(p.up);
            EXPECT_EQ(State(), before) << "let go after it went";
        }
    }
}

TEST_F(ModalHoldsInputTest, SpaceUnderThePauseDialogFiresNothingAndTheDialogsButtonsWork) {
    UiPointer ui(game);
    startAmmo = gun->CurrentAmmo();
    const engine::InputScript space = engine::InputScript()
                                          .Keyboard(0, engine::Key::Space, true)
                                          .Keyboard(1, engine::Key::Space, false);
    ASSERT_TRUE(ui.Tap("UI/HUD/PauseButton"));
    game.Frames(30);  // the interstitial of the pause comes up
    ASSERT_TRUE(overlay->State().IsUp());
    // The ad holds the input as well, so it has to go before the dialog can be tested on its own.
    overlay->Close();
    game.Frames(1);
    ASSERT_TRUE(ChildOf(game.World(), "UI", "PauseDialog").ActiveSelf());
    Play(space);
    // Space goes down under the dialog and stays down through the tap on Resume. It is let go only
    // after the dialog has closed.
    Play(engine::InputScript().Keyboard(0, engine::Key::Space, true));
    ASSERT_TRUE(ui.Tap("UI/PauseDialog/Panel/Resume")) << "the dialog's own button works";
    EXPECT_FALSE(ChildOf(game.World(), "UI", "PauseDialog").ActiveSelf());
    EXPECT_EQ(game.World().Time().TimeScale(), 1.0f);
    Play(engine::InputScript().Keyboard(0, engine::Key::Space, false));
    game.Seconds(0.5);
    EXPECT_EQ(gun->CurrentAmmo(), startAmmo) << "neither under the dialog nor held across it";

    // Time scale 0 by its key, with nothing covering the play, still fires.
    Play(engine::InputScript()
             .Keyboard(0, engine::Key::Alpha5, true)
             .Keyboard(1, engine::Key::Alpha5, false));
    ASSERT_EQ(game.World().Time().TimeScale(), 0.0f);
    Play(space);
    // One round spent at time scale 0 shows that the dialog, and not the stopped time, kept the
    // gun silent above.
    EXPECT_EQ(gun->CurrentAmmo(), startAmmo - 1);
}

TEST_F(ModalHoldsInputTest, TheBackKeyStillQuitsUnderADialog) {
    // Shown directly and not through the pause button, whose ad would come up on top and take the
    // back key for itself.
    ChildOf(game.World(), "UI", "PauseDialog").SetActive(true);
    game.Frames(1);
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    EXPECT_TRUE(game.World().IsQuitRequested());
}

TEST_F(ModalHoldsInputTest, TheBackKeyClosesTheAdInsteadOfQuitting) {
    ShowAd();
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    EXPECT_FALSE(overlay->State().IsUp());
    EXPECT_FALSE(game.World().IsQuitRequested());
    // The key has to come up first, or the next line would be the same press still held and not a
    // new one.
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, false));
    Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
    EXPECT_TRUE(game.World().IsQuitRequested()) << "with no ad up it quits";
}

// No AdOverlay is installed here, so the simulated network runs the ad on its own timer.
TEST(HeadlessAd, TheBackKeyClosesTheAdThatPlaysByItselfAndNeverQuitsFromUnderIt) {
    struct Case {
        const char* what;
        bool backKey;
        std::vector<std::string> events;
    };
    // An ad left to run gives the reward and then closes. Closing it early with the back key must
    // give no reward.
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
        // Declared before the ad, whose handlers write to it by reference, so it outlives them.
        std::vector<std::string> events;
        auto ad = admob.CreateRewardedAd("unit");
        ad->OnUserEarnedReward.Add(
            owner, [&](const platform::admob::Reward&) { events.push_back("reward"); });
        ad->OnAdClosed.Add(owner, [&] { events.push_back("closed"); });
        ad->LoadAd(platform::admob::AdRequest());
        // Gives the ad time to load before it is shown.
        game.Seconds(0.5);
        ad->Show();
        game.Seconds(1.0);
        EXPECT_TRUE(game.Input().IsCaptured()) << "up, it holds the input";
        if (c.backKey) {
            // This only hands over the key press; the frames run by the wait below deliver it,
            // about one second into the ad.
            game.Input().Play(engine::InputScript().Keyboard(0, engine::Key::Escape, true));
        }
        // With the second already passed, this makes 4 s since the ad was shown.
        game.Seconds(3.0);  // past the ad's own 3 s
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(game.World().IsQuitRequested());
        EXPECT_FALSE(game.Input().IsCaptured()) << "gone, it lets go";
    }
}

TEST(ConsentDialog, HoldsTheGameInputWhileItAwaitsAnAnswer) {
    GameWorld game;
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Splash"));
    // Nothing has been put in the store, so the splash takes this for a first start and asks.
    game.Frames(2);
    ASSERT_TRUE(ChildOf(game.World(), "UI", "GDPRDialoge").ActiveSelf()) << "a first start asks";
    EXPECT_TRUE(game.Input().IsCaptured());
    UiPointer ui(game);
    // The tap must get through to the dialog's button even though the game's own input is held at
    // this point.
    ASSERT_TRUE(ui.Tap("UI/GDPRDialoge/Panel/Agree"));
    EXPECT_FALSE(ChildOf(game.World(), "UI", "GDPRDialoge").ActiveSelf());
    EXPECT_FALSE(game.Input().IsCaptured());
}

}  // namespace
}  // namespace game::test
