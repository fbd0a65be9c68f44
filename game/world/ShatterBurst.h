#pragma once
// The shatter effect a bottle leaves in effect mode: at its start it flings its shard
// children outward and upward, spinning, and after its lifetime it removes itself, shards
// and particles together. On the effect template's root; owned by its object.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class ShatterBurst final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ShatterBurst";
    static void Reflect(engine::TypeBuilder<ShatterBurst>& t);

    /// Metres per second a shard leaves with, drawn between x and y.
    engine::Vec2 speed{1.5f, 3.5f};
    /// Share of upward push mixed into each shard's outward direction.
    float lift = 0.6f;
    /// Radians per second of spin at most, about each axis.
    float spin = 20.0f;
    /// Seconds of game time before the whole effect removes itself.
    float lifetime = 2.0f;

    void OnStart() override;
};

}  // namespace game
