#pragma once
// The current and next level numbers and a bar that eases toward the number of bottles
// broken. The numbers are set once per scene load.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace game {

class LevelProgressBar final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelProgressBar";
    static void Reflect(engine::TypeBuilder<LevelProgressBar>& t);

    engine::WeakRef<engine::Slider> progressSlider;
    engine::WeakRef<engine::Label> CurrentLevelText;
    engine::WeakRef<engine::Label> NextLevelText;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace game
