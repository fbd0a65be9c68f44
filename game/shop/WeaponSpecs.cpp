/*
 * Registers the weapon's figures by name, so that scene data can fill them in.
 */
#include "game/shop/WeaponSpecs.h"

namespace game {

void WeaponSpecs::Reflect(engine::TypeBuilder<WeaponSpecs>& t) {
    t.Field("displayName", &WeaponSpecs::displayName);
    t.Field("power", &WeaponSpecs::power);
    t.Field("stability", &WeaponSpecs::stability);
    t.Field("gunPrice", &WeaponSpecs::gunPrice);
}

}  // namespace game
