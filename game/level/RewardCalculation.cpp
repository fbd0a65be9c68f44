/*
 * Turns a finished level's bottle and bullet counts into stars, a score and coins, and keeps the
 * bonus meter. RewardCalculate does the payout; on a normal level it calls AddBonus, which raises
 * the stored meter, and after a bonus level it empties the meter instead. The physics step then
 * eases the meter image toward the stored value. WatchVideoFor2XReward builds on the score that
 * RewardCalculate leaves in the shared counter, so it has to come after it.
 */
#include "game/level/RewardCalculation.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameUiController.h"
#include "game/level/WidgetAccess.h"
#include "game/state/Constants.h"
#include "game/state/Haptics.h"
#include "game/state/Prefs.h"
#include "game/state/Saturating.h"

namespace game {

void RewardCalculation::Reflect(engine::TypeBuilder<RewardCalculation>& t) {
    t.Field("levelCompleteStars", &RewardCalculation::levelCompleteStars);
    t.Field("scoreCoinsParent", &RewardCalculation::scoreCoinsParent);
    t.Field("ThreeStarsScoreValue", &RewardCalculation::ThreeStarsScoreValue);
    t.Field("TwoStarsScoreValue", &RewardCalculation::TwoStarsScoreValue);
    t.Field("OneStarsScoreValue", &RewardCalculation::OneStarsScoreValue);
    t.Field("oneBottleHitScore", &RewardCalculation::oneBottleHitScore);
    t.Field("bonusLevelSliderImage", &RewardCalculation::bonusLevelSliderImage);
    t.Field("bonusPercentageText", &RewardCalculation::bonusPercentageText);
    t.Field("bonusAddValue", &RewardCalculation::bonusAddValue);
    t.Field("bonusLevelPlayButton", &RewardCalculation::bonusLevelPlayButton);
    t.Field("scoreLevelCompleteText", &RewardCalculation::scoreLevelCompleteText);
    t.Field("scoreToAddInTotalLevelCompleteText",
            &RewardCalculation::scoreToAddInTotalLevelCompleteText);
    t.Field("WatchVideoButtonFor2X", &RewardCalculation::WatchVideoButtonFor2X);
    t.Operation("RewardCalculate", &RewardCalculation::RewardCalculate);
    t.Operation("WatchVideoFor2XReward", &RewardCalculation::WatchVideoFor2XReward);
    t.Operation("ShowCoinsAnim", &RewardCalculation::ShowCoinsAnim);
    t.Operation("PlayViberation", &RewardCalculation::PlayViberation);
}

void RewardCalculation::OnStart() {
    // The shared score outlives a scene reload, and a bonus level adds to it, so it must start at
    // zero.
    Constants::currentLevelScore = 0;
}

std::string RewardCalculation::BonusPercentText(float bonusValue) {
    const float percent = bonusValue * 100.0f;  // single precision, as the meter is stored
    // 0.6 in single precision times 100 gives about 60.000004; seven significant digits round that
    // to 60.
    return fmt::format("{:.7g}%", percent);
}

// Switches on the first stars of the list and never switches one off, so the rest keep their scene
// state.
void RewardCalculation::SwitchOnStars(size_t count) {
    for (size_t i = 0; i < levelCompleteStars.size() && i < count; ++i) {
        SetShown(levelCompleteStars[i], true);
    }
}

void RewardCalculation::ShowMeter(bool visible) {
    if (engine::UiImage* image = bonusLevelSliderImage.Get()) {
        // The image's parent is switched, so everything grouped with the fill image goes with it;
        // an image without a parent is left alone.
        if (engine::Transform* parent = image->Xform().Parent()) {
            parent->Owner().SetActive(visible);
        }
    }
}

bool RewardCalculation::RewardedVideoAvailable() {
    AdsManager* ads = AdsManager::Instance(World());
    return ads && ads->CheckRewardedVideoIsAvailable();
}

// Each call pays the score into the stored coins, so it must run once per completed level.
void RewardCalculation::RewardCalculate() {
    engine::SettingsStore& prefs = Prefs(*this);
    engine::Log::Info(fmt::format("{}", prefs.GetFloat(Constants::bonusValue)));
    const int targets = Constants::totalTargets;
    const int used = Constants::totalBulletUsedInLevel;
    const size_t stars = levelCompleteStars.size();
    const int bottleScore = SaturatingMultiply(oneBottleHitScore, targets);

    // This test has to come before AddBonus: the step that fills the meter would otherwise make
    // the normal level that earned it count as a bonus level.
    if (!IsBonusMeterFull(prefs)) {
        // A normal level: the score is assigned, so coins that coin objects put into it during
        // the level (already paid on contact) are not paid twice.
        if (used <= targets) {
            // With 5 targets, up to 5 bullets light all the stars, 6 or 7 one fewer (5 + 5 / 2 = 7
            // in whole numbers), 8 or more two fewer. At the default values the best result scores
            // 500 + 5 × 10 = 550.
            SwitchOnStars(stars);
            Constants::currentLevelScore = ThreeStarsScoreValue;
        } else if (used <= targets + targets / 2) {
            // The check keeps the unsigned subtraction from wrapping when the star list is empty;
            // the branch below guards a list shorter than two in the same way.
            SwitchOnStars(stars >= 1 ? stars - 1 : 0);
            Constants::currentLevelScore = TwoStarsScoreValue;
        } else {
            SwitchOnStars(stars >= 2 ? stars - 2 : 0);
            Constants::currentLevelScore = OneStarsScoreValue;
        }
        Constants::currentLevelScore = SaturatingAdd(Constants::currentLevelScore, bottleScore);
        AddBonus();
    } else {
        // The bonus level just played: its score adds to the coins collected in it.
        prefs.SetFloat(Constants::bonusValue, 0.0f);
        SwitchOnStars(stars);
        Constants::currentLevelScore = SaturatingAdd(
            Constants::currentLevelScore, SaturatingAdd(ThreeStarsScoreValue, bottleScore));
        ShowMeter(false);
        SetShown(WatchVideoButtonFor2X, RewardedVideoAvailable());
        SetShown(bonusLevelPlayButton, false);
    }
    SetLabelText(scoreLevelCompleteText, std::to_string(Constants::currentLevelScore));
    SetLabelText(scoreToAddInTotalLevelCompleteText,
                 "+" + std::to_string(Constants::currentLevelScore));
    prefs.SetInt(Constants::totalCoins,
                 SaturatingAdd(prefs.GetInt(Constants::totalCoins), Constants::currentLevelScore));
}

void RewardCalculation::AddBonus() {
    ShowMeter(true);
    engine::Log::Info("addd bonus here");
    engine::SettingsStore& prefs = Prefs(*this);
    const float value = prefs.GetFloat(Constants::bonusValue) + bonusAddValue;
    prefs.SetFloat(Constants::bonusValue, value);
    SetLabelText(bonusPercentageText, BonusPercentText(value));
    // With steps of 0.2 the fifth one arrives at 1.0. The doubling button then goes, and the
    // bonus-level button shows if a video is ready.
    if (value == 1.0f) {
        SetShown(bonusLevelPlayButton, RewardedVideoAvailable());
        SetShown(WatchVideoButtonFor2X, false);
    }
}

void RewardCalculation::OnPhysicsStep() {
    engine::UiImage* image = bonusLevelSliderImage.Get();
    if (!image) {
        return;
    }
    const float fill = image->FillAmount();
    const float value = Prefs(*this).GetFloat(Constants::bonusValue);
    // The image only climbs: from 0.2 toward 0.4 at 0.02 s a step it goes to 0.204. After the
    // meter is emptied the fill lies above the value and stays where it is.
    if (fill <= value && value <= 1.0f) {
        const float dt = World().Time().DeltaTime();
        image->SetFillAmount(fill + (value - fill) * std::min(1.0f, dt));
    }
}

void RewardCalculation::OnApplicationQuit() {
    // A full meter is forfeited by quitting: the next launch replays the level that filled it.
    engine::SettingsStore& prefs = Prefs(*this);
    if (IsBonusMeterFull(prefs)) {
        prefs.SetFloat(Constants::bonusValue, 0.0f);
    }
}

void RewardCalculation::WatchVideoFor2XReward() {
    ShowCoinsAnim();
    Constants::currentLevelScore = SaturatingMultiply(Constants::currentLevelScore, 2);
    SetLabelText(scoreToAddInTotalLevelCompleteText,
                 "+" + std::to_string(Constants::currentLevelScore));
    engine::SettingsStore& prefs = Prefs(*this);
    prefs.SetInt(Constants::totalCoins,
                 SaturatingAdd(prefs.GetInt(Constants::totalCoins), Constants::currentLevelScore));
    // The new balance is stored before this call because the HUD's coin label follows the stored
    // value.
    if (GameUiController* controller =
            GameUiController::instance.GetOrLog("GameUiController.instance")) {
        controller->UpdateTextScore();
    }
    if (AdsManager* ads = AdsManager::Instance(World())) {
        ads->ShowRewardedVideo();
    }
}

void RewardCalculation::ShowCoinsAnim() {
    engine::GameObject* parent = scoreCoinsParent.Get();
    if (!parent) {
        return;
    }
    parent->SetActive(true);
    // Switches on direct children only; a coin nested deeper keeps its own state.
    const std::vector<engine::Transform*> coins = parent->Xform().Children();
    for (engine::Transform* coin : coins) {
        coin->Owner().SetActive(true);
    }
}

void RewardCalculation::PlayViberation() {
    if (Prefs(*this).GetInt(Constants::vibrationPref) == 1) {
        PlayHaptic(World(), HapticPreset::RigidImpact);
    }
}

}  // namespace game
