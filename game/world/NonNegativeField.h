#pragma once
// The check the world's components run on their sizes, forces, times and counts from scene
// data: a negative or non-finite number would push, wait or pay out backwards, so it is
// logged as a content error and replaced.

#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

/// Keeps `value` when it is finite and not negative; otherwise logs one line naming the
/// object, `typeName` and `field`, sets `fallback` and returns false.
template <class Number>
bool RequireNonNegative(const engine::Component& owner, std::string_view typeName,
                        std::string_view field, Number& value, Number fallback) {
    if (std::isfinite(value) && value >= 0) {
        return true;
    }
    engine::Log::ErrorF("{}: {}: field \"{}\" is {}; using {}", owner.Owner().Path(), typeName,
                        field, value, fallback);
    value = fallback;
    return false;
}

}  // namespace game
