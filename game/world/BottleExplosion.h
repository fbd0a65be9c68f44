#pragma once
// On every bottle of a level: the level counts these to know how many bottles it holds.
// Breaking (effect or pieces), its sound, rewards and the moving check live here too.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class BottleExplosion final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BottleExplosion";
    static void Reflect(engine::TypeBuilder<BottleExplosion>& t);

    /// Shatter effect; when set the bottle breaks as an effect, else into its pieces.
    engine::TemplateRef bottleExplosion;
    /// Break sound (a clip name).
    std::string brokenSound;
    engine::TemplateRef reward;
    engine::TemplateRef cashPrefab;
    bool explosiveBottle = false;
    float explosiveRadius = 20.0f;
    float explosivePower = 20.0f;
};

}  // namespace game
