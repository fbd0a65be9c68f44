#pragma once
// An axis-aligned rectangle in screen pixels (origin at the top-left corner, y down): where a
// widget was laid out, and what pointer positions are tested against. Plain value.

#include <limits>

#include "engine/core/Math.h"

namespace engine {

struct UiBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges included on the top-left, excluded on the bottom-right, so boxes that touch
    /// never both contain a point.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
    /// The overlap of two boxes; empty (IsEmpty) when they do not meet.
    UiBox Intersect(const UiBox& other) const {
        return {glm::max(min, other.min), glm::min(max, other.max)};
    }
    bool IsEmpty() const { return !(min.x < max.x && min.y < max.y); }
    /// A box holding every point: the clip of a widget that no mask cuts.
    static UiBox Everything() {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        return {Vec2(-kInf), Vec2(kInf)};
    }
};

}  // namespace engine
