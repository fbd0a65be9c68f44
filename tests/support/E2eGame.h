#pragma once
// The whole game as a player meets it, headless: a fresh data folder, the simulated ad
// networks tuned by the test, analytics and review as the app has them, and only a player's
// input to move it on: taps on the UI at its on-screen rects, swipes and the fire button,
// aimed by the bot's policy. Tests read the stored keys and the world's state to check what
// happened, never to make it happen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/shatter-bot/AimPolicy.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/level/GameUiController.h"
#include "game/level/LevelController.h"
#include "game/state/Constants.h"
#include "game/weapons/GunController.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/review/ServiceStandIns.h"
#include "platform/sim/AdOverlay.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/SimulatedAdNetworks.h"
#include "tests/support/GameWorld.h"
#include "tests/support/UiPointer.h"

namespace game::test {

inline constexpr const char* kPlayButton = "UI/Menu/PlayButton";
inline constexpr const char* kCompleteDialog = "UI/CompleteDialog";
inline constexpr const char* kFailDialog = "UI/FailDialog";
inline constexpr const char* kReviewCard = "ReviewCard";

/// How one level's play ended.
struct LevelPlay {
    bool completed = false;  ///< the completion dialog opened
    bool failed = false;     ///< the failure dialog opened
    /// The coin balance in the last frame before the dialog opened.
    int coinsBefore = 0;
};

class E2eGame {
public:
    /// A level the bot has not finished in this long has stalled.
    static constexpr double kLevelSeconds = 40.0;

    explicit E2eGame(platform::AdSimSettings ads = {}) : ads_(std::move(ads)), ui_(game_) {
        InstallServices();
    }

    /// Every load of every network fails: no ad is ever ready to show.
    static platform::AdSimSettings NoFill() {
        platform::AdSimSettings ads;
        for (platform::AdProfile* profile :
             {&ads.admob.banner, &ads.admob.interstitial, &ads.admob.rewarded, &ads.admob.appOpen,
              &ads.orvan.banner, &ads.orvan.placementDefault}) {
            profile->fill = 0.0f;
        }
        return ads;
    }

    /// Shows full-screen ads on the screen, as the windowed game does, over everything and
    /// holding the game's input until the player closes them (headless they close by
    /// themselves). Kept across restarts.
    void ShowAdsOnScreen() {
        adOverlay_ = true;
        platform::AdOverlay::Install(World());
    }

    /// A new process on the same data folder.
    void Restart() {
        game_.Restart();
        InstallServices();
    }
    /// Opens the game scene directly, as the splash does after its delay.
    void OpenGame() {
        ASSERT_TRUE(World().Scenes().LoadSceneNow("Game"));
        game_.Frames(1);
    }

    engine::World& World() { return game_.World(); }
    engine::SettingsStore& Prefs() { return game_.Prefs(); }
    GameWorld& Game() { return game_; }
    platform::SimulatedAdNetworks& Ads() {
        return platform::SimulatedAdNetworks::EnsureInstalled(World());
    }

    bool Shown(const std::string& path) { return World().Find(path) != nullptr; }
    ::testing::AssertionResult Tap(const std::string& path) { return ui_.Tap(path); }
    ::testing::AssertionResult SetSlider(const std::string& path, float fraction) {
        return ui_.SetSlider(path, fraction);
    }
    void Frames(int n) { game_.Frames(n); }
    void Seconds(double s) { game_.Seconds(s); }

    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            game_.Frames(1);
        }
        return done();
    }
    /// Frames until the game scene has been loaded again (a retry, next level or home).
    bool AwaitReload(double seconds = 3.0) {
        const GameUiController* old = GameUiController::instance.Get();
        return RunUntil(
            [&] {
                const GameUiController* now = GameUiController::instance.Get();
                return now && now != old;
            },
            seconds);
    }

    /// The level object the level controller activated for this scene load.
    engine::GameObject* ChosenLevel() {
        const auto* controller = World().FindFirstActive<LevelController>();
        return controller ? controller->ChosenLevel() : nullptr;
    }
    const LevelController& Levels() { return *World().FindFirstActive<LevelController>(); }
    GunController* Gun() { return World().FindFirstActive<GunController>(); }

    /// Swipes the view by `referencePixels` (+x right, +y down) and lets it settle.
    void Swipe(engine::Vec2 referencePixels) {
        Script().Swipe(Input().ScriptFrame(), referencePixels);
        game_.Frames(40);
    }
    /// Presses and releases the fire button.
    void Fire() {
        const int64_t now = Input().ScriptFrame();
        Script().Press(now, "Fire1").Release(now + 1, "Fire1");
        game_.Frames(2);
    }

    /// Aims and shoots with the bot's policy until `done` holds or a dialog opens, at most
    /// `seconds`; true when `done` came first.
    bool PlayUntil(const std::function<bool()>& done, double seconds = kLevelSeconds) {
        LevelPlay ignored;
        return Play(done, seconds, ignored);
    }
    /// Plays the chosen level with the bot's policy until its completion or failure dialog
    /// opens (at most `seconds`).
    LevelPlay PlayLevel(double seconds = kLevelSeconds) {
        LevelPlay play;
        Play([] { return false; }, seconds, play);
        return play;
    }
    /// Presses play on the menu and plays the chosen level to its dialog.
    LevelPlay PlayFromMenu() {
        EXPECT_TRUE(Tap(kPlayButton));
        return PlayLevel();
    }

    /// Waits for the store's review card that every third finished play asks for when it is a
    /// completion, and closes it with its close button, as a player does: it is modal.
    ::testing::AssertionResult CloseReviewCard() {
        if (!RunUntil([&] { return Shown(kReviewCard); }, 2.0)) {
            return ::testing::AssertionFailure() << "no review card came up";
        }
        return Tap(std::string(kReviewCard) + "/Card/Close");
    }

    /// Fires into the sky until the gun has no bullet left in the magazine or the reserve.
    /// The tutorial must be over (until then only a shot at a bottle leaves the gun).
    bool EmptyTheGun() {
        Swipe({0.0f, -4000.0f});
        return RunUntil(
            [&] {
                GunController* gun = Gun();
                if (!gun || (gun->CurrentAmmo() == 0 && gun->TotalAmmo() == 0)) {
                    return true;
                }
                if (gun->CurrentAmmo() > 0) {
                    Fire();
                }
                return false;
            },
            20.0);
    }

private:
    bool Play(const std::function<bool()>& done, double seconds, LevelPlay& play) {
        engine::GameObject* level = ChosenLevel();
        if (!level) {
            ADD_FAILURE() << "no level is being played";
            return false;
        }
        bot::AimPolicy policy(*level);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            play.completed = Shown(kCompleteDialog);
            play.failed = Shown(kFailDialog);
            if (play.completed || play.failed) {
                return false;
            }
            play.coinsBefore = Prefs().GetInt(Constants::totalCoins);
            policy.Step(World(), Input());
            game_.Frames(1);
        }
        return done();
    }

    /// What the app adds for a run: the simulated ad networks, analytics and review.
    void InstallServices() {
        platform::SimulatedAdNetworks::Install(World(), ads_);
        platform::ServiceStandIns::Install(
            World(), {.analyticsLog = game_.DataDir() / platform::AnalyticsLog::kFileName});
        if (adOverlay_) {
            platform::AdOverlay::Install(World());
        }
        Input().Play(engine::InputScript());
    }
    engine::InputSystem& Input() { return game_.Input(); }
    engine::InputScript& Script() { return *Input().Script(); }

    engine::LogCapture log_;  // keeps the game's chatter off the test output
    platform::AdSimSettings ads_;
    bool adOverlay_ = false;
    GameWorld game_;
    UiPointer ui_;
};

}  // namespace game::test
