#pragma once
// The space a level is played in: a box in its set's own frame, around the floor and up to
// the walls' or the sky's reach. A bottle that leaves it (thrown over a wall or off the edge
// of the lawn by a blast) could never land on the floor and break, and the level could only
// fail: it breaks and counts as if it had. It watches the bottles of its level (the objects
// under its parent) a few times a second. On the root of each set template.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class BottleExplosion;

class SetBounds final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SetBounds";
    static void Reflect(engine::TypeBuilder<SetBounds>& t);

    /// Seconds of game time between two looks at the bottles.
    static constexpr float kCheckSeconds = 0.25f;

    /// The box's centre in the set's frame, metres.
    engine::Vec3 center{0.0f};
    /// The box's edge lengths, metres; one that is not a positive number is logged and the
    /// bounds do nothing.
    engine::Vec3 size{0.0f};

    void OnStart() override;

    /// Whether the world point lies inside the box (its faces included).
    bool Contains(engine::Vec3 point) const;
    /// Breaks every standing bottle of the level whose origin lies outside the box.
    void BreakBottlesOutside();

private:
    engine::Routine Watch();

    std::vector<BottleExplosion*> bottles_;  // reused by every look
};

}  // namespace game
