#pragma once
// Fills the completion dialog: one to three stars from the bullets used, the level score
// (which is also the level's coin reward) added to the stored coins, the bonus meter and its
// bonus-level offer, and the doubled-reward choice. Sits on the play controller's object.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

class RewardCalculation final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RewardCalculation";
    static void Reflect(engine::TypeBuilder<RewardCalculation>& t);

    std::vector<engine::WeakRef<engine::GameObject>> levelCompleteStars;
    engine::WeakRef<engine::GameObject> scoreCoinsParent;
    int ThreeStarsScoreValue = 500;
    int TwoStarsScoreValue = 250;
    int OneStarsScoreValue = 100;
    int oneBottleHitScore = 10;
    engine::WeakRef<engine::UiImage> bonusLevelSliderImage;
    engine::WeakRef<engine::Label> bonusPercentageText;
    /// The meter step per completed level; the scene data sets one whose float sums reach
    /// exactly 1.0 (0.2), else no bonus level is ever offered.
    float bonusAddValue = 20.0f;
    engine::WeakRef<engine::GameObject> bonusLevelPlayButton;
    engine::WeakRef<engine::Label> scoreLevelCompleteText;
    engine::WeakRef<engine::Label> scoreToAddInTotalLevelCompleteText;
    engine::WeakRef<engine::GameObject> WatchVideoButtonFor2X;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnApplicationQuit() override;

    void RewardCalculate();
    void AddBonus();
    void WatchVideoFor2XReward();
    void ShowCoinsAnim();
    void PlayViberation();

    /// The meter's text for a stored value: value × 100 with at most seven significant digits
    /// and no trailing zeros, then "%" (0.6 → "60%").
    static std::string BonusPercentText(float bonusValue);

private:
    void SwitchOnStars(size_t count);
    void ShowMeter(bool visible);
    bool RewardedVideoAvailable();
};

}  // namespace game
