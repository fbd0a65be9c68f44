#pragma once
// Runs a level from the HUD's side: resets the per-level counters at the level start, keeps
// the labels current (the coin label follows the stored balance until the completion dialog's
// coin animation counts it up), pauses and resumes, takes the level's end (completion or failure),
// opens the matching dialog two seconds of game time later, advances the stored level, and carries
// out the player's choice afterwards; every choice that leaves the level reloads the scene.
// Reached by bottles, guns, the bullet camera and the rewards through its weak instance.

#include "engine/core/MulticastEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"

namespace game {

class RewardCalculation;

class GameUiController final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameUiController";
    static void Reflect(engine::TypeBuilder<GameUiController>& t);

    /// Set at start; null once its scene is gone.
    static inline engine::WeakRef<GameUiController> instance;

    engine::WeakRef<engine::GameObject> particles;
    engine::WeakRef<engine::GameObject> levelCompleteDialogue;
    engine::WeakRef<engine::GameObject> levelFailedDialogue;
    engine::WeakRef<engine::GameObject> pausedDialogue;
    engine::WeakRef<engine::GameObject> loadingScreen;
    engine::WeakRef<engine::GameObject> MainMenuUIParent;
    engine::WeakRef<engine::GameObject> gameUI;
    engine::WeakRef<engine::Label> levelNumberText;
    engine::WeakRef<engine::Label> addAmmoText;
    engine::WeakRef<engine::GameObject> crosshair;
    engine::WeakRef<engine::Label> totalBottleCounter;
    engine::WeakRef<engine::Label> totalScoreTextGamePlay;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    void LevelComplete();
    void LevelFailed();
    void UpdateTextScore();
    void DummyUpdateTextScoreByCoinAnim();
    void Paused();
    void Resume();
    void ContinueOnVideo();
    void Retry();
    void Home();
    void LoadNextLevel();
    void NoThanksInComplete();
    void WatchVideoToGetBonus();
    void ClearGame();

    /// The completion sequence has begun in this level (it runs once per level).
    bool IsCompletionStarted() const { return completionStarted_; }

private:
    engine::Routine WaitTolevelComplete();
    engine::Routine WaitTolevelFailed();
    void ShowLoading();
    void AddAmmo(int numberOfBullets);
    void ReloadActiveScene();
    /// Counts a finished play; true when it was the third (the count then starts again).
    bool CountFinishedPlay();
    RewardCalculation* Rewards() const;

    static constexpr float kDialogDelaySeconds = 2.0f;

    engine::MulticastEvent<int>::Token ammoSubscription_ = 0;
    bool completionStarted_ = false;
    bool leaving_ = false;  // a reload has been asked for: no second reload, no second payout
    int shownBalance_ = 0;  // the stored balance the coin label was last set to
};

}  // namespace game
