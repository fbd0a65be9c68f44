#pragma once
// An axis-aligned rectangle in screen pixels (origin at the top-left corner, y down): where a
// widget was laid out, and what pointer positions are tested against. Plain value.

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
};

}  // namespace engine
