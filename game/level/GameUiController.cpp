#include "game/level/GameUiController.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/PopAnimation.h"
#include "game/GameMessages.h"
#include "game/ads/AdsManager.h"
#include "game/level/LevelController.h"
#include "game/level/RewardCalculation.h"
#include "game/level/WidgetAccess.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InAppReviewManager.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/state/Saturating.h"
#include "game/weapons/GunController.h"
#include "game/world/RewardAnim.h"

namespace game {

void GameUiController::Reflect(engine::TypeBuilder<GameUiController>& t) {
    t.Field("particles", &GameUiController::particles);
    t.Field("levelCompleteDialogue", &GameUiController::levelCompleteDialogue);
    t.Field("levelFailedDialogue", &GameUiController::levelFailedDialogue);
    t.Field("pausedDialogue", &GameUiController::pausedDialogue);
    t.Field("loadingScreen", &GameUiController::loadingScreen);
    t.Field("MainMenuUIParent", &GameUiController::MainMenuUIParent);
    t.Field("gameUI", &GameUiController::gameUI);
    t.Field("levelNumberText", &GameUiController::levelNumberText);
    t.Field("addAmmoText", &GameUiController::addAmmoText);
    t.Field("crosshair", &GameUiController::crosshair);
    t.Field("totalBottleCounter", &GameUiController::totalBottleCounter);
    t.Field("totalScoreTextGamePlay", &GameUiController::totalScoreTextGamePlay);
    t.Operation("LevelComplete", &GameUiController::LevelComplete);
    t.Operation("LevelFailed", &GameUiController::LevelFailed);
    t.Operation("UpdateTextScore", &GameUiController::UpdateTextScore);
    t.Operation("DummyUpdateTextScoreByCoinAnim",
                &GameUiController::DummyUpdateTextScoreByCoinAnim);
    t.Operation("Paused", &GameUiController::Paused);
    t.Operation("Resume", &GameUiController::Resume);
    t.Operation("ContinueOnVideo", &GameUiController::ContinueOnVideo);
    t.Operation("Retry", &GameUiController::Retry);
    t.Operation("Home", &GameUiController::Home);
    t.Operation(kLoadNextLevel, &GameUiController::LoadNextLevel);
    t.Operation("NoThanksInComplete", &GameUiController::NoThanksInComplete);
    t.Operation("WatchVideoToGetBonus", &GameUiController::WatchVideoToGetBonus);
    t.Operation("ClearGame", &GameUiController::ClearGame);
}

// ---------------------------------------------------------------- level start and labels

void GameUiController::OnStart() {
    // Other components, such as the coins' CoinCounterStep, reach the controller through this
    // reference.
    instance.Reset(this);
    Constants::totalBulletUsedInLevel = 0;
    Constants::isGameComplete = false;
    Constants::isGameFail = false;
    engine::SettingsStore& prefs = Prefs(*this);
    // The bonus flag belongs to the bonus level it was set for: a level that starts with the
    // meter below full is a normal level, and the automatic gun must fail it as such.
    if (!IsBonusMeterFull(prefs)) {
        Constants::getBonus = false;
    }
    UpdateTextScore();
    // Paused() sets the scale to 0, and Retry() and Home() leave it there, so the level start has
    // to restore it.
    World().Time().SetTimeScale(1.0f);
    if (AdsManager* ads = AdsManager::Instance(World())) {
        ads->HideBanner();
    }
    if (FireBaseManager* analytics = FireBaseManager::Instance()) {
        // The stored level counts from 0 and the analytics from 1: stored 4 is reported as 5.
        analytics->AnalyticsLevelStart(SaturatingAdd(prefs.GetInt(Constants::currentLevel), 1));
    }
}

void GameUiController::OnEnable() {
    // The handler holds only a weak reference, so a call that comes after the controller is gone
    // does nothing.
    ammoSubscription_ =
        RewardAnim::AddAmmo.Add([self = engine::WeakRef<GameUiController>(this)](int bullets) {
            if (GameUiController* controller = self.Get()) {
                controller->AddAmmo(bullets);
            }
        });
}

void GameUiController::OnDisable() {
    // Pairs with OnEnable(); without it, disabling and enabling again would leave two handlers and
    // run AddAmmo() twice per event.
    RewardAnim::AddAmmo.Remove(ammoSubscription_);
    ammoSubscription_ = 0;
}

void GameUiController::OnPhysicsStep() {
    SetLabelText(totalBottleCounter,
                 std::to_string(Constants::totalTargets - Constants::targetHitCounter));
    SetLabelText(levelNumberText, std::to_string(Prefs(*this).GetInt(Constants::currentLevel)));
}

void GameUiController::OnFrame() {
    // A purchase in the menu's shop or a coin picked up changes the balance behind the label;
    // once the level is complete, the coin animation counts the label up instead.
    if (!completionStarted_ && Prefs(*this).GetInt(Constants::totalCoins) != shownBalance_) {
        UpdateTextScore();
    }
}

void GameUiController::UpdateTextScore() {
    // Remembered so that OnFrame() rewrites the label only when the stored balance differs from
    // the one shown.
    shownBalance_ = Prefs(*this).GetInt(Constants::totalCoins);
    SetLabelText(totalScoreTextGamePlay, std::to_string(shownBalance_));
}

// Each call adds a tenth of the level's score, in whole numbers, to the figure on the label. With
// 120 shown, a score of 50 and a balance of 160, the steps run 125, 130 and so on, and stop at 160
// after eight calls.
void GameUiController::DummyUpdateTextScoreByCoinAnim() {
    engine::Label* label = totalScoreTextGamePlay.Get();
    if (!label) {
        return;
    }
    const std::string& text = label->Text();
    int shown = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // std::from_chars succeeds on a leading number alone, so the end pointer is checked too: "12a"
    // would otherwise count as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        // Not a number (or out of range): count on from the stored balance instead.
        shown = Prefs(*this).GetInt(Constants::totalCoins);
    }
    // Never past the stored balance: after the doubled reward the label already shows it.
    const int counted = SaturatingAdd(shown, Constants::currentLevelScore / 10);
    label->SetText(std::to_string(std::min(counted, Prefs(*this).GetInt(Constants::totalCoins))));
}

void GameUiController::AddAmmo(int numberOfBullets) {
    if (engine::Label* label = addAmmoText.Get()) {
        label->SetText("+" + std::to_string(numberOfBullets));
        if (auto* pop = label->Owner().GetComponent<engine::PopAnimation>()) {
            pop->Play();
        }
    }
    SetShown(crosshair, true);
}

// ---------------------------------------------------------------- pause

void GameUiController::Paused() {
    SetShown(pausedDialogue, true);
    World().Time().SetTimeScale(0.0f);
    if (AdsManager* ads = AdsManager::Instance(World())) {
        ads->ShowInterstitial_Admob();
    }
}

void GameUiController::Resume() {
    SetShown(pausedDialogue, false);
    World().Time().SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- the level's end

void GameUiController::LevelComplete() {
    // One outcome per level: the gun's last-bottle shot and the last bottle both report the
    // completion, and a failure that stands (no continue yet) is not turned into one.
    if (completionStarted_ || Constants::isGameFail) {
        return;
    }
    // Set before the routine starts, so a second report during the dialog delay is turned away.
    completionStarted_ = true;
    Constants::isGameComplete = true;
    StartRoutine(WaitTolevelComplete());
}

void GameUiController::LevelFailed() {
    // A continue can lift isGameFail, so a level may fail again later; completionStarted_ is not
    // cleared here, so completion is final for this controller.
    if (Constants::isGameFail || completionStarted_) {
        return;
    }
    Constants::isGameFail = true;
    StartRoutine(WaitTolevelFailed());
}

// Completed and failed plays share one stored counter, which therefore runs on across scene loads.
// A stored 0 becomes 1 and returns false; a stored 2 becomes 3, is reset to 0 and returns true.
// Call it once per outcome, since each call counts.
bool GameUiController::CountFinishedPlay() {
    engine::SettingsStore& prefs = Prefs(*this);
    const int plays = SaturatingAdd(prefs.GetInt(Constants::gamePlayTimes), 1);
    prefs.SetInt(Constants::gamePlayTimes, plays);
    if (plays != 3) {
        return false;
    }
    prefs.SetInt(Constants::gamePlayTimes, 0);
    return true;
}

engine::Routine GameUiController::WaitTolevelComplete() {
    co_await engine::WaitSeconds{kDialogDelaySeconds};
    SetShown(particles, true);
    SetShown(levelCompleteDialogue, true);
    SetShown(gameUI, false);
    SetShown(MainMenuUIParent, false);
    if (RewardCalculation* rewards = Rewards()) {
        rewards->RewardCalculate();
    }
    engine::SettingsStore& prefs = Prefs(*this);
    // Read after RewardCalculate(), so a change that call makes to the meter already counts. With
    // a full meter the current level stays where it is.
    if (!IsBonusMeterFull(prefs)) {
        const int level = SaturatingAdd(prefs.GetInt(Constants::currentLevel), 1);
        prefs.SetInt(Constants::currentLevel, level);
        const auto* controller = World().FindFirstActive<LevelController>();
        // The cast to int matters: with no levels, count - 1 must be -1, where an unsigned size
        // would wrap to a huge number.
        const int count = controller ? static_cast<int>(controller->levels.size()) : 0;
        // Levels are indexed from 0: with 10 levels, moving on to 9 only stores it, while 10 also
        // draws a randomLevel. The stored level itself keeps growing past the end.
        if (level > count - 1 && count >= 2) {
            prefs.SetInt(Constants::randomLevel, World().Rng().Range(0, count - 1));
        } else if (level > count - 1) {
            prefs.SetInt(Constants::randomLevel, 0);  // one level (or none): nothing to draw from
        }
    }
    if (CountFinishedPlay()) {
        if (InAppReviewManager* review = InAppReviewManager::Instance(World())) {
            review->InAppReview();
        }
        if (AdsManager* ads = AdsManager::Instance(World())) {
            ads->Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
        }
    }
    if (FireBaseManager* analytics = FireBaseManager::Instance()) {
        // Where the level advanced above, stored 4 has become 5, which matches the number reported
        // at its start.
        analytics->AnalyticsLevelComplete(prefs.GetInt(Constants::currentLevel));
    }
}

engine::Routine GameUiController::WaitTolevelFailed() {
    co_await engine::WaitSeconds{kDialogDelaySeconds};
    // Returning ahead of CountFinishedPlay() leaves the play counter and the analytics untouched.
    if (!Constants::isGameFail) {
        co_return;  // a continue lifted the failure while the dialog was pending
    }
    SetShown(levelFailedDialogue, true);
    if (CountFinishedPlay()) {
        if (AdsManager* ads = AdsManager::Instance(World())) {
            ads->Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
        }
    }
    if (FireBaseManager* analytics = FireBaseManager::Instance()) {
        analytics->AnalyticsLevelFail(
            SaturatingAdd(Prefs(*this).GetInt(Constants::currentLevel), 1));
    }
}

// ---------------------------------------------------------------- the player's choice

void GameUiController::ContinueOnVideo() {
    Constants::totalBulletsInLevel = 5;
    // The gun of the selected rig (the shop keeps one on) takes the 5 bullets in its start
    // step, which also lifts the failure.
    if (GunController* gun = World().FindFirstActive<GunController>()) {
        gun->StartStep();
    }
    if (AdsManager* ads = AdsManager::Instance(World())) {
        ads->ShowRewardedVideo();
    }
}

// Retry, Home and the next level all reload the same scene; what differs is the stored progress
// that the new scene reads.
void GameUiController::ReloadActiveScene() {
    if (leaving_) {
        return;  // a second press while the reload is on its way changes nothing
    }
    leaving_ = true;
    ShowLoading();
    World().Scenes().LoadSceneAsync(World().Scenes().ActiveSceneName());
}

void GameUiController::Retry() {
    ReloadActiveScene();
}
void GameUiController::Home() {
    ReloadActiveScene();
}
// Also reached by its name as a string from Invoke() and IsInvoking(), so a rename has to change
// those strings too.
void GameUiController::LoadNextLevel() {
    ReloadActiveScene();
}

void GameUiController::NoThanksInComplete() {
    if (leaving_ || IsInvoking(kLoadNextLevel)) {
        return;
    }
    if (RewardCalculation* rewards = Rewards()) {
        rewards->ShowCoinsAnim();
    }
    engine::SettingsStore& prefs = Prefs(*this);
    if (IsBonusMeterFull(prefs)) {
        prefs.SetFloat(Constants::bonusValue, 0.0f);
    }
    ShowLoading();
    Invoke(kLoadNextLevel, 2.0f);
}

void GameUiController::WatchVideoToGetBonus() {
    if (leaving_ || IsInvoking(kLoadNextLevel)) {
        return;
    }
    if (RewardCalculation* rewards = Rewards()) {
        rewards->ShowCoinsAnim();
    }
    ShowLoading();
    Constants::getBonus = true;
    Invoke(kLoadNextLevel, 1.0f);
    if (AdsManager* ads = AdsManager::Instance(World())) {
        ads->ShowRewardedVideo();
    }
}

// Wipes the whole store, including coins, current level, play counter and bonus meter, not just
// this level's values.
void GameUiController::ClearGame() {
    Prefs(*this).DeleteAll();
}

void GameUiController::ShowLoading() {
    SetShown(loadingScreen, true);
}

// Looks on the controller's own object and gives null when the component is absent, so callers
// check the result.
RewardCalculation* GameUiController::Rewards() const {
    return Owner().GetComponent<RewardCalculation>();
}

}  // namespace game
