#pragma once
// On every level object: the level's bullet budget and where its bottles lie. The one level
// the level controller activates sets the shared counters at its start: the bottle count and
// the budget that the gun then takes over.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class LevelInfo final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelInfo";
    static void Reflect(engine::TypeBuilder<LevelInfo>& t);

    /// The parent under which the level's bottles lie (the parent itself counts too).
    engine::WeakRef<engine::GameObject> breakableObjectsParent;
    /// The level's bullet budget.
    int BulletsInLevel = 3;

    void OnStart() override;

    /// Active bottles at and under breakableObjectsParent.
    int CountActiveBottles() const;
};

}  // namespace game
