/*
 * Validates the box once at start, then runs a routine that periodically breaks the level's
 * bottles found outside it. The test is made in the set's local space, so the box follows its
 * object's pose. A refused size means the routine is never started.
 */
#include "game/world/SetBounds.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/world/BottleExplosion.h"

namespace game {

void SetBounds::Reflect(engine::TypeBuilder<SetBounds>& t) {
    t.Field("center", &SetBounds::center);
    t.Field("size", &SetBounds::size);
}

void SetBounds::OnStart() {
    for (int axis = 0; axis < 3; ++axis) {
        if (!(std::isfinite(size[axis]) && size[axis] > 0.0f)) {
            engine::Log::ErrorF(
                "{}: SetBounds: field \"size\" ({}, {}, {}) is not a positive box; bottles "
                "that leave the set are not broken",
                Owner().Path(), size.x, size.y, size.z);
            return;
        }
    }
    StartRoutine(Watch());
}

bool SetBounds::Contains(engine::Vec3 point) const {
    const engine::Vec3 local = Xform().InverseTransformPoint(point) - center;
    const engine::Vec3 half = size * 0.5f;
    // For size (4, 2, 4) the halves are (2, 1, 2): local offset (2, 1, 0) is inside, (2, 1.1, 0)
    // is not.
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

void SetBounds::BreakBottlesOutside() {
    engine::Transform* parent = Xform().Parent();
    // A set without a parent searches its own subtree instead.
    engine::GameObject& level = parent ? parent->Owner() : Owner();
    bottles_.clear();
    level.GetComponentsInChildren(bottles_, false);
    for (BottleExplosion* bottle : bottles_) {
        // A break may blast its neighbours: each is asked afresh.
        if (bottle->IsLive() && !bottle->IsBroken() && !Contains(bottle->Xform().Position())) {
            bottle->Explosion();
        }
    }
}

engine::Routine SetBounds::Watch() {
    for (;;) {
        // Waiting comes first, so bottles are not examined during the starting frame.
        co_await engine::WaitSeconds{kCheckSeconds};
        BreakBottlesOutside();
    }
}

}  // namespace game
