/*
 * Writes the level numbers once at start, then each frame moves the slider part of the way toward
 * the shared hit counter. Each widget is optional, and a missing one is skipped.
 */
#include "game/level/LevelProgressBar.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"
#include "game/state/Saturating.h"

namespace game {

void LevelProgressBar::Reflect(engine::TypeBuilder<LevelProgressBar>& t) {
    t.Field("progressSlider", &LevelProgressBar::progressSlider);
    t.Field("CurrentLevelText", &LevelProgressBar::CurrentLevelText);
    t.Field("NextLevelText", &LevelProgressBar::NextLevelText);
}

void LevelProgressBar::OnStart() {
    if (engine::Slider* slider = progressSlider.Get()) {
        slider->SetMinValue(0.0f);
    }
    const int level = Prefs(*this).GetInt(Constants::currentLevel);
    if (engine::Label* current = CurrentLevelText.Get()) {
        current->SetText(std::to_string(level));
    }
    if (engine::Label* next = NextLevelText.Get()) {
        next->SetText(std::to_string(SaturatingAdd(level, 1)));
    }
}

void LevelProgressBar::OnFrame() {
    engine::Slider* slider = progressSlider.Get();
    if (!slider) {
        return;
    }
    // Read again each frame, so the bar gets the right range whichever start runs first, this one
    // or the level's.
    slider->SetMaxValue(static_cast<float>(Constants::totalTargets));
    const float value = slider->Value();
    const float hits = static_cast<float>(Constants::targetHitCounter);
    const float dt = World().Time().DeltaTime();
    // At 0.02 s a frame the bar covers a fifth of the gap: from 2 toward 5 it goes to 2.6. The cap
    // of 1 stops a frame longer than 0.1 s from overshooting.
    slider->SetValueWithoutNotify(value + (hits - value) * std::min(1.0f, 10.0f * dt));
}

}  // namespace game
