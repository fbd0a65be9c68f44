/*
 * Keeps one 32-bit mask per layer and answers from these masks and the bodies' flags whether a
 * pair may touch.
 */
#include "engine/physics/CollisionRules.h"

#include "engine/core/Assert.h"

namespace engine {

CollisionRules::CollisionRules() {
    masks_.fill(0xFFFFFFFFu);
}

void CollisionRules::SetLayersCollide(int a, int b, bool collide) {
    SHATTER_ASSERT(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount, "layers are 0..31");
    const auto ia = static_cast<size_t>(a);
    const auto ib = static_cast<size_t>(b);
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 2 and 5, row 2 gets bit 5
        // and row 5 gets bit 2.
        masks_[ia] |= 1u << b;
        masks_[ib] |= 1u << a;
    } else {
        masks_[ia] &= ~(1u << b);
        masks_[ib] &= ~(1u << a);
    }
}

bool CollisionRules::LayersCollide(int a, int b) const {
    return (CollisionMask(a) >> (b & 31)) & 1u;
}

bool CollisionRules::Allows(const ContactSide& a, const ContactSide& b) const {
    // Static sides all carry id 0, so the id must be non-zero before equal ids mean one body.
    if (a.bodyId != 0 && a.bodyId == b.bodyId) {
        return false;
    }
    if (!LayersCollide(a.layer, b.layer)) {
        return false;
    }
    if (a.trigger || b.trigger) {
        return a.bodyId != 0 || b.bodyId != 0;
    }
    return a.dynamic || b.dynamic;
}

}  // namespace engine
