#pragma once
// Chooses the one level object to play each time the game scene loads (the stored level, the
// stored random level past the end of the list, a random bonus level when the bonus meter is
// exactly full, or the test level) and stands the selected weapon's rig on its start marker.
// Runs when enabled, before any start of the scene, so the level's set-up at its start comes
// before the guns' starts.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class LevelController final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelController";
    static void Reflect(engine::TypeBuilder<LevelController>& t);

    /// The player rigs, one per weapon index.
    std::vector<engine::WeakRef<engine::GameObject>> players;
    /// The authored levels in play order (inactive in the scene data).
    std::vector<engine::WeakRef<engine::GameObject>> levels;
    int testedLevel = 0;
    bool testLevel = false;
    std::vector<engine::WeakRef<engine::GameObject>> BonusLevels;

    void OnEnable() override;

    /// Loads the scene with that build index in the background (for UI wiring).
    void changeScene(int num);

    /// The level object chosen at the last enable; null before.
    engine::GameObject* ChosenLevel() const { return chosen_.Get(); }

private:
    engine::GameObject* ChooseLevel();
    void PlaceRig(engine::GameObject& level);

    engine::WeakRef<engine::GameObject> chosen_;
};

}  // namespace game
