#pragma once
// Jitters its object: every frame a fresh random turn about the local up axis, then one about
// the local right axis, each of up to `range` degrees. The turns follow the frame rate, not
// the clock, so a tumbling prop shakes as fast as the game draws. Owned by its object.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class RandomRotate final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RandomRotate";
    static void Reflect(engine::TypeBuilder<RandomRotate>& t);

    /// Degrees: each turn is drawn from [-range, +range].
    float range = 10.0f;

    void OnFrame() override;
};

}  // namespace game
