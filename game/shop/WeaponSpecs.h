#pragma once
// The figures of one weapon, on its display model in the shop: its name, the fills of the
// power and stability bars and the price in coins. Read by ShopSelection; all values come from
// scene data.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class WeaponSpecs final : public engine::Component {
public:
    static constexpr const char* kTypeName = "WeaponSpecs";
    static void Reflect(engine::TypeBuilder<WeaponSpecs>& t);

    /// The name the shop shows above the model ("PISTOL").
    std::string displayName;
    /// Fill of the power bar, 0..1.
    float power = 0.0f;
    /// Fill of the stability bar, 0..1.
    float stability = 0.0f;
    /// Price in coins; the shop treats a negative price as 0.
    int gunPrice = 0;
};

}  // namespace game
