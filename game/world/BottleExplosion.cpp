#include "game/world/BottleExplosion.h"

namespace game {

void BottleExplosion::Reflect(engine::TypeBuilder<BottleExplosion>& t) {
    t.Field("bottleExplosion", &BottleExplosion::bottleExplosion);
    t.Field("brokenSound", &BottleExplosion::brokenSound);
    t.Field("reward", &BottleExplosion::reward);
    t.Field("cashPrefab", &BottleExplosion::cashPrefab);
    t.Field("explosiveBottle", &BottleExplosion::explosiveBottle);
    t.Field("explosiveRadius", &BottleExplosion::explosiveRadius);
    t.Field("explosivePower", &BottleExplosion::explosivePower);
}

}  // namespace game
