#pragma once
// Writes the first-run values into the settings store, once: at each start it checks the
// marker key and writes only when it is missing (a fresh install, or a cleared store).

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class GamePreferances final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GamePreferances";

    void OnStart() override;
};

}  // namespace game
