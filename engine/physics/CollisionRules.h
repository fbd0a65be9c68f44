#pragma once
// Which pairs of colliders touch and report: the 32×32 layer collision matrix and the rules
// on bodies (solid pairs need a dynamic side, pairs with a trigger need any body, a body
// never touches itself). Owned by the PhysicsWorld; the broadphase, sweeps and queries ask it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

/// What the pair rules need to know about one side of a possible contact.
struct ContactSide {
    int layer = 0;         ///< 0..31
    uint32_t bodyId = 0;   ///< registration id of the body it moves with; 0 when static
    bool dynamic = false;  ///< moves with a body that is not kinematic
    bool trigger = false;
};

class CollisionRules {
public:
    static constexpr int kLayerCount = 32;

    /// Every layer collides with every layer.
    CollisionRules();

    /// Sets whether layers a and b (0..31) collide; symmetric.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// The layers that `layer` collides with, one bit each.
    uint32_t CollisionMask(int layer) const { return masks_[static_cast<size_t>(layer & 31)]; }

    /// Whether a and b may touch and report contacts.
    bool Allows(const ContactSide& a, const ContactSide& b) const;

private:
    std::array<uint32_t, kLayerCount> masks_;
};

}  // namespace engine
